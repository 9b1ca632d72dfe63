// What the registry needs to know of a field's type: its kind for the schema the tools check
// against, whether a value read once may be copied into every object built from a file, and
// how record fields are compiled once per file.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Codecs.h"
#include "platform/core/Reflection.h"

namespace platform {

template <typename T>
struct IsVector : std::false_type {};
template <typename T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {
  using Value = T;
};
template <typename T>
struct IsHandle : std::false_type {};
template <typename T>
struct IsHandle<Handle<T>> : std::true_type {
  using Target = T;
};

// Specialised codecs name what they read with a `kind`; records and component handles are named
// after their registered type when the schema is written.
template <typename V>
Json KindOf() {
  if constexpr (std::is_same_v<V, bool>)
    return "bool";
  else if constexpr (std::is_same_v<V, int>)
    return "int";
  else if constexpr (std::is_same_v<V, float>)
    return "float";
  else if constexpr (std::is_same_v<V, std::string>)
    return "string";
  else if constexpr (std::is_same_v<V, Vec2>)
    return "vec2";
  else if constexpr (std::is_same_v<V, Vec3>)
    return "vec3";
  else if constexpr (std::is_same_v<V, Vec4>)
    return "vec4";
  else if constexpr (std::is_same_v<V, Quat>)
    return "rotation";
  else if constexpr (std::is_same_v<V, Color>)
    return "color";
  else if constexpr (std::is_same_v<V, LayerMask>)
    return "layers";
  else if constexpr (IsVector<V>::value)
    return Json{{"list", KindOf<typename IsVector<V>::Element>()}};
  else if constexpr (IsOptional<V>::value)
    return KindOf<typename IsOptional<V>::Value>();  // null is always allowed
  else if constexpr (IsHandle<V>::value) {
    using T = typename IsHandle<V>::Target;
    if constexpr (std::is_same_v<T, SceneObject>)
      return "object";
    else {
      const TypeInfo* info = Registry::Get().FindComponent(typeid(T));
      return Json{{"component", info ? info->name : std::string("Component")}};
    }
  } else if constexpr (requires { Codec<V>::kind; })
    return Codec<V>::kind;
  else {
    const TypeInfo* info = Registry::Get().FindRecord(typeid(V));
    return Json{{"record", info ? info->name : std::string("?")}};
  }
}

template <typename V>
constexpr bool IsReusableValue() {
  if constexpr (std::is_arithmetic_v<V> || std::is_enum_v<V>)
    return true;
  else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> ||
                     std::is_same_v<V, Vec4> || std::is_same_v<V, Quat> || std::is_same_v<V, Color> ||
                     std::is_same_v<V, LayerMask>)
    return true;
  else if constexpr (IsVector<V>::value)
    return IsReusableValue<typename IsVector<V>::Element>();
  else if constexpr (IsOptional<V>::value)
    return IsReusableValue<typename IsOptional<V>::Value>();
  else if constexpr (requires { Codec<V>::reusable; })
    return Codec<V>::reusable;
  else
    return false;
}

template <typename V>
constexpr bool IsRecord() {
  return requires { Codec<V>::record; };
}
template <typename V>
constexpr bool IsRecordOrRecords() {
  if constexpr (IsVector<V>::value)
    return IsRecord<typename IsVector<V>::Element>();
  else
    return IsRecord<V>();
}

// A record field (or a list of records) of a file compiled: read into the field as its codec
// reads it, each record's fields looked up once. `member(object)` is the field.
template <typename V, typename Member>
FieldSetter CompileRecordMember(const Json& j, LoadContext& ctx, Member member) {
  struct Compiled {
    const TypeInfo* info;
    std::vector<CompiledField> fields;
  };
  if constexpr (IsVector<V>::value) {
    using Element = typename IsVector<V>::Element;
    if (!j.is_array()) ctx.Fail("expected a list");
    auto all = std::make_shared<std::vector<Compiled>>();
    all->reserve(j.size());
    for (const Json& e : j) {
      const TypeInfo& info = RecordFor<Element>(e, ctx);
      all->push_back(Compiled{&info, Registry::CompileFields(info, e, ctx, true)});
    }
    return [member, all](void* o, LoadContext& ctx) {
      V& v = member(o);
      v.clear();
      v.resize(all->size());
      for (size_t i = 0; i < all->size(); ++i) Registry::SetFields(*(*all)[i].info, &v[i], (*all)[i].fields, ctx);
    };
  } else {
    const TypeInfo& info = RecordFor<V>(j, ctx);
    auto one = std::make_shared<const Compiled>(Compiled{&info, Registry::CompileFields(info, j, ctx, true)});
    return [member, one](void* o, LoadContext& ctx) { Registry::SetFields(*one->info, &member(o), one->fields, ctx); };
  }
}

}  // namespace platform
