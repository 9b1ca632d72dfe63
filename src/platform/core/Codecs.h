// How field values move to and from JSON: numbers, text, vectors, colours, layer masks,
// lists, optional values, handles, and registered records.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/LayerMask.h"
#include "platform/core/LoadSaveContext.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace platform {

template <>
struct Codec<bool> {
  static void Read(bool& v, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    v = j.get<bool>();
  }
  static Json Write(const bool& v, SaveContext&) { return v; }
};

// Numbers are checked against the type they land in: nothing wraps round or turns infinite.
int ReadInt(const Json& j, LoadContext& ctx);
float ReadFloat(const Json& j, LoadContext& ctx);

template <>
struct Codec<int> {
  static void Read(int& v, const Json& j, LoadContext& ctx) { v = ReadInt(j, ctx); }
  static Json Write(const int& v, SaveContext&) { return v; }
};

template <>
struct Codec<float> {
  static void Read(float& v, const Json& j, LoadContext& ctx) { v = ReadFloat(j, ctx); }
  static Json Write(const float& v, SaveContext&) { return v; }
};

template <>
struct Codec<std::string> {
  static void Read(std::string& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string");
    v = j.get<std::string>();
  }
  static Json Write(const std::string& v, SaveContext&) { return v; }
};

void ReadFloats(float* out, int n, const Json& j, LoadContext& ctx);

template <>
struct Codec<Vec2> {
  static void Read(Vec2& v, const Json& j, LoadContext& ctx) { ReadFloats(&v.x, 2, j, ctx); }
  static Json Write(const Vec2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vec3> {
  static void Read(Vec3& v, const Json& j, LoadContext& ctx) { ReadFloats(&v.x, 3, j, ctx); }
  static Json Write(const Vec3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Vec4> {
  static void Read(Vec4& v, const Json& j, LoadContext& ctx) { ReadFloats(&v.x, 4, j, ctx); }
  static Json Write(const Vec4& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Three numbers are Euler angles in degrees, four are a quaternion x, y, z, w.
template <>
struct Codec<Quat> {
  static void Read(Quat& v, const Json& j, LoadContext& ctx);
  static Json Write(const Quat& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct Codec<Color> {
  static void Read(Color& v, const Json& j, LoadContext& ctx);
  static Json Write(const Color& v, SaveContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};
template <>
struct Codec<LayerMask> {
  static void Read(LayerMask& v, const Json& j, LoadContext& ctx);
  static Json Write(const LayerMask& v, SaveContext&) { return v.bits; }
};

template <typename T>
struct Codec<std::vector<T>> {
  static void Read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list");
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) Codec<T>::Read(v[i], j[i], ctx);
  }
  static Json Write(const std::vector<T>& v, SaveContext& ctx) {
    Json out = Json::array();
    for (const T& e : v) out.push_back(Codec<T>::Write(e, ctx));
    return out;
  }
};

// A value that may be absent: null in data files.
template <typename T>
struct Codec<std::optional<T>> {
  static void Read(std::optional<T>& v, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    Codec<T>::Read(v.emplace(), j, ctx);
  }
  static Json Write(const std::optional<T>& v, SaveContext& ctx) { return v ? Codec<T>::Write(*v, ctx) : Json(); }
};

template <>
struct Codec<Handle<SceneObject>> {
  static void Read(Handle<SceneObject>& v, const Json& j, LoadContext& ctx) {
    v.Reset();
    if (j.is_null()) return;
    auto* target = &v;
    ctx.AfterReferences([target, ref = &j](LoadContext& ctx) { *target = ctx.ResolveObject(*ref); });
  }
  static Json Write(const Handle<SceneObject>& v, SaveContext& ctx) { return ctx.RefTo(v.Get()); }
};

// A handle to a component: the reference names its object, the component is that object's
// first one of the type.
template <typename T>
struct Codec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(Handle<T>& v, const Json& j, LoadContext& ctx) {
    v.Reset();
    if (j.is_null()) return;
    auto* target = &v;
    ctx.AfterReferences([target, ref = &j](LoadContext& ctx) {
      SceneObject* o = ctx.ResolveObject(*ref);
      if (!o) return;
      T* c = o->GetComponent<T>();
      if (!c && o->TemplatePending()) {
        ctx.Fail("the referenced object '" + o->name +
                 "' gets its components from its template only when first activated");
      }
      if (!c) ctx.Fail("the referenced object '" + o->name + "' has no component of the required type");
      *target = c;
    });
  }
  static Json Write(const Handle<T>& v, SaveContext& ctx) { return ctx.RefTo(v ? &v->object() : nullptr); }
};

// The registered record type T, to read `j` into; fails unless `j` can be one.
template <typename T>
const TypeInfo& RecordFor(const Json& j, LoadContext& ctx) {
  const TypeInfo* info = Registry::Get().FindRecord(typeid(T));
  if (!info) ctx.Fail("record type is not registered");
  if (!j.is_object()) ctx.Fail("expected an object with the fields of " + info->name);
  return *info;
}

// Any other class type is a record registered with Registry::AddRecord.
template <typename T, typename>
struct Codec {
  static_assert(std::is_class_v<T>, "no codec for this field type");
  static constexpr bool record = true;
  static void Read(T& v, const Json& j, LoadContext& ctx) { Registry::ReadFields(RecordFor<T>(j, ctx), &v, j, ctx); }
  static Json Write(const T& v, SaveContext& ctx) {
    const TypeInfo* info = Registry::Get().FindRecord(typeid(T));
    return info ? Registry::WriteFields(*info, &v, ctx) : Json::object();
  }
};

}  // namespace platform
