// The registry of component types and plain records: their names as written in data files,
// their fields with defaults (a default-made instance) and their operations callable by name
// (button bindings, delayed calls). Field values move to and from JSON through Codec<T>.
//
// A type describes itself beside its declaration, each name spelled once:
//
//   struct Spinner : Behaviour {
//     float speed = 1;
//     void Reverse();
//     static void Describe(TypeBuilder<Spinner>& t);
//   };
//   void Spinner::Describe(TypeBuilder<Spinner>& t) {
//     QUORVEL_FIELDS(t, speed);
//     QUORVEL_OPERATIONS(t, Reverse);
//   }
//
// and its folder's list registers it under its class name: QUORVEL_REGISTER(Spinner, Wobble);
#pragma once

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace platform {

using Json = nlohmann::json;

// A broken scene, template or level file: names the file, the object and the field.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// State of one file being read into objects; reference fields resolve after the whole tree exists.
class LoadContext {
 public:
  std::string file;
  std::string objectName;
  std::string fieldName;
  // Looked up by parts of reference strings, without copying them.
  struct IdHash {
    using is_transparent = void;
    size_t operator()(std::string_view id) const { return std::hash<std::string_view>{}(id); }
  };
  std::unordered_map<std::string, SceneObject*, IdHash, std::equal_to<>> ids;
  struct Fixup {
    std::function<void(LoadContext&)> fix;
    std::string objectName, fieldName;  // named again while it runs
  };
  std::vector<Fixup> fixups;
  std::vector<Handle<SceneObject>> externals;  // objects outside a copied tree

  [[noreturn]] void Fail(const std::string& problem) const;
  // Runs `fix` on this context once the whole tree exists (references resolve then), with the
  // object and the field being read now named again for its errors. It runs before the load
  // returns, so it may refer to the JSON being read.
  void AfterReferences(std::function<void(LoadContext&)> fix);
  // Runs the fixes asked for so far, in order, and forgets them.
  void RunFixups();
  // Looks up {"ref": "id"} / {"ref": "id/child/path"} / {"extern": n}; nullptr for JSON null.
  SceneObject* ResolveObject(const Json& value) const;
};

// State of one object tree being written out for copying.
class SaveContext {
 public:
  std::map<const SceneObject*, std::string> ids;
  std::vector<Handle<SceneObject>> externals;
  Json RefTo(const SceneObject* target);
};

// How a value type moves to and from JSON. Primitives, vectors, colours, handles and
// containers are here; records use the registry; asset types specialise it in their modules.
template <typename T, typename = void>
struct Codec;  // defined below: records by default, specialised for everything else

// Sets a field to what was read once from a file (see FieldInfo::convert); a record's setter
// reads the references it holds into the build's context.
using FieldSetter = std::function<void(void*, LoadContext&)>;

struct FieldInfo {
  std::string name;
  std::function<Json()> kind;  // what the field holds, for the schema the tools check against
  std::function<void(void*, const Json&, LoadContext&)> read;
  std::function<Json(const void*, SaveContext&)> write;
  // Reads a value once into a setter that copies it into every object built from the same file
  // (a record: looks its fields up once); empty for values read for each build (references,
  // per-object resources).
  std::function<FieldSetter(const Json&, LoadContext&)> convert;
  bool convertsRecords = false;  // its setter reads references or checks: it is named meanwhile
};

// The fields of one JSON object of a file, looked up once: a build sets them without looking
// anything up again.
struct CompiledField {
  const FieldInfo* field = nullptr;
  std::string name;             // as errors name it
  const Json* value = nullptr;  // read at each build when `set` is empty; kept alive by the file's JSON
  FieldSetter set;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> make;  // components only
  std::function<Json()> defaults;                    // the field values of a default-made one
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>> methods;
  std::map<std::string, std::function<void(Component&, float)>> floatMethods;
  std::map<std::string, std::function<void(Component&, bool)>> boolMethods;
  std::map<std::string, std::function<void(Component&, int)>> intMethods;
  // What a read value must satisfy beyond its fields' own kinds (a binding's operation exists);
  // runs once the file's references are fixed up and fails through the LoadContext.
  std::function<void(const void*, LoadContext&)> check;
  const FieldInfo* FindField(const std::string& n) const;
  bool HasOperation(const std::string& n) const {
    return methods.count(n) || floatMethods.count(n) || boolMethods.count(n) || intMethods.count(n);
  }
};

template <typename V>
Json KindOf();

// Whether a value read from a file may be read once and copied into every object built from it:
// plain values, and assets a codec says are shared and unchanging (`reusable`).
template <typename V>
constexpr bool IsReusableValue();
template <typename V>
constexpr bool IsRecordOrRecords();  // a record, or a list of records
template <typename Record, typename Member>
FieldSetter CompileRecordMember(const Json& j, LoadContext& ctx, Member member);

template <typename Owner>
class TypeBuilder {
 public:
  using Type = Owner;
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  // `member` may belong to a base class of Owner.
  template <typename V, typename C>
  TypeBuilder& Field(const std::string& name, V C::*member) {
    static_assert(std::is_base_of_v<C, Owner>);
    FieldInfo f{name,
                [] { return KindOf<V>(); },
                [member](void* o, const Json& j, LoadContext& ctx) {
                  Codec<V>::Read(static_cast<C*>(static_cast<Owner*>(o))->*member, j, ctx);
                },
                [member](const void* o, SaveContext& ctx) {
                  return Codec<V>::Write(static_cast<const C*>(static_cast<const Owner*>(o))->*member, ctx);
                },
                {}};
    if constexpr (IsReusableValue<V>()) {
      // Every codec of such a value sets all of it, so a value read into a fresh one is what
      // reading into the field would have left there.
      f.convert = [member](const Json& j, LoadContext& ctx) -> FieldSetter {
        V value{};
        Codec<V>::Read(value, j, ctx);
        return [member, value = std::move(value)](void* o, LoadContext&) {
          static_cast<C*>(static_cast<Owner*>(o))->*member = value;
        };
      };
    } else if constexpr (IsRecordOrRecords<V>()) {
      f.convert = [member](const Json& j, LoadContext& ctx) {
        return CompileRecordMember<V>(
            j, ctx, [member](void* o) -> V& { return static_cast<C*>(static_cast<Owner*>(o))->*member; });
      };
      f.convertsRecords = true;
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // Every field of a registered base type.
  template <typename Base>
  TypeBuilder& FieldsOf();
  TypeBuilder& Method(const std::string& name, void (Owner::*fn)()) {
    info_.methods[name] = [fn](Component& c) { (static_cast<Owner&>(c).*fn)(); };
    return *this;
  }
  TypeBuilder& Method(const std::string& name, void (Owner::*fn)(float)) {
    info_.floatMethods[name] = [fn](Component& c, float v) { (static_cast<Owner&>(c).*fn)(v); };
    return *this;
  }
  TypeBuilder& Method(const std::string& name, void (Owner::*fn)(bool)) {
    info_.boolMethods[name] = [fn](Component& c, bool v) { (static_cast<Owner&>(c).*fn)(v); };
    return *this;
  }
  TypeBuilder& Method(const std::string& name, void (Owner::*fn)(int)) {
    info_.intMethods[name] = [fn](Component& c, int v) { (static_cast<Owner&>(c).*fn)(v); };
    return *this;
  }
  // Checked after every load of a value of this type, once references are fixed up.
  TypeBuilder& CheckAfterLoad(void (*fn)(const Owner&, LoadContext&)) {
    info_.check = [fn](const void* o, LoadContext& ctx) { fn(*static_cast<const Owner*>(o), ctx); };
    return *this;
  }

 private:
  TypeInfo& info_;
};

class Registry {
 public:
  static Registry& Get();

  template <typename T>
  TypeBuilder<T> AddComponent(const std::string& name) {
    TypeInfo& info = Add(name, typeid(T), components_);
    componentsByName_[name] = &info;
    info.make = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info.defaults = [&info] {
      std::unique_ptr<Component> c = info.make();
      SaveContext ctx;
      return WriteFields(info, c.get(), ctx);
    };
    return TypeBuilder<T>(info);
  }
  template <typename T>
  TypeBuilder<T> AddRecord(const std::string& name) {
    TypeInfo& info = Add(name, typeid(T), records_);
    info.defaults = [&info] {
      T value{};
      SaveContext ctx;
      return WriteFields(info, &value, ctx);
    };
    return TypeBuilder<T>(info);
  }

  const TypeInfo* FindComponent(const std::string& name) const;
  const TypeInfo* FindComponent(std::type_index type) const;
  const TypeInfo* FindRecord(std::type_index type) const;
  std::vector<std::string> ComponentNames() const;
  // Every registered type with its fields (kinds and defaults) and operations, as JSON.
  Json Describe() const;

  // Reads every field named in `j` (other keys listed in `skip`) into `target`; the type's
  // check, if it has one, follows once references are fixed up.
  static void ReadFields(const TypeInfo& info, void* target, const Json& j, LoadContext& ctx,
                         std::initializer_list<const char*> skip = {});
  // ReadFields in two steps, for a file built many times: the fields of `j` looked up, and the
  // values that allow it read, once; then set into each object built. `j` outlives the result.
  // With `readOnce` false every value is read as it is set (the fields are set only once).
  static std::vector<CompiledField> CompileFields(const TypeInfo& info, const Json& j, LoadContext& ctx, bool readOnce,
                                                  std::initializer_list<const char*> skip = {});
  static void SetFields(const TypeInfo& info, void* target, const std::vector<CompiledField>& fields, LoadContext& ctx);
  static Json WriteFields(const TypeInfo& info, const void* target, SaveContext& ctx);

  // Changes whenever a type is registered (again: tests register the types for each world), so
  // what was compiled against the registry's entries is known to be stale.
  uint64_t Generation() const { return generation_; }

  // Layer names usable in data files where a layer or a layer mask is expected.
  void DefineLayer(const std::string& name, int index) { layers_[name] = index; }
  int LayerIndex(const std::string& name) const;  // -1 when unknown

 private:
  TypeInfo& Add(const std::string& name, std::type_index type, std::map<std::string, TypeInfo>& into);
  std::map<std::string, TypeInfo> components_;                         // in name order, for the schema
  std::unordered_map<std::string, const TypeInfo*> componentsByName_;  // the same, found faster as files load
  std::map<std::string, TypeInfo> records_;
  std::map<std::type_index, TypeInfo*> byType_;
  std::map<std::string, int> layers_;
  uint64_t generation_ = 0;
};

template <typename Owner>
template <typename Base>
TypeBuilder<Owner>& TypeBuilder<Owner>::FieldsOf() {
  static_assert(std::is_base_of_v<Base, Owner>);
  const TypeInfo* base = Registry::Get().FindComponent(typeid(Base));
  if (!base) base = Registry::Get().FindRecord(typeid(Base));
  if (!base) throw std::logic_error("FieldsOf: base type is not registered yet");
  for (const FieldInfo& f : base->fields) {
    FieldInfo own{f.name,
                  f.kind,
                  [r = f.read](void* o, const Json& j, LoadContext& ctx) {
                    r(static_cast<Base*>(static_cast<Owner*>(o)), j, ctx);
                  },
                  [w = f.write](const void* o, SaveContext& ctx) {
                    return w(static_cast<const Base*>(static_cast<const Owner*>(o)), ctx);
                  },
                  {}};
    if (f.convert) {
      own.convert = [c = f.convert](const Json& j, LoadContext& ctx) -> FieldSetter {
        return [set = c(j, ctx)](void* o, LoadContext& ctx) { set(static_cast<Base*>(static_cast<Owner*>(o)), ctx); };
      };
      own.convertsRecords = f.convertsRecords;
    }
    info_.fields.push_back(std::move(own));
  }
  return *this;
}

// A bit set of layers; data files write it as a number or as a list of layer names/indices.
struct LayerMask {
  uint32_t bits = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  static LayerMask Of(std::initializer_list<int> layers) {
    LayerMask m;
    for (int l : layers) m.bits |= 1u << l;
    return m;
  }
  static LayerMask All() { return {0xffffffffu}; }
};

// ---- codecs -------------------------------------------------------------------------------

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

// ---- kinds of fields, for the schema ------------------------------------------------------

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

// ---- registering described types ------------------------------------------------------------

// Registers T under `name`: a component when it is one, a record otherwise; T::Describe, when
// T has one, adds its fields and operations.
template <typename T>
void RegisterType(const std::string& name) {
  Registry& r = Registry::Get();
  if constexpr (std::is_base_of_v<Component, T>) {
    TypeBuilder<T> t = r.AddComponent<T>(name);
    if constexpr (requires { T::Describe(t); }) T::Describe(t);
  } else {
    TypeBuilder<T> t = r.AddRecord<T>(name);
    if constexpr (requires { T::Describe(t); }) T::Describe(t);
  }
}

#define QUORVEL_PARENS ()
#define QUORVEL_EXPAND(...) QUORVEL_EXPAND3(QUORVEL_EXPAND3(QUORVEL_EXPAND3(QUORVEL_EXPAND3(__VA_ARGS__))))
#define QUORVEL_EXPAND3(...) QUORVEL_EXPAND2(QUORVEL_EXPAND2(QUORVEL_EXPAND2(QUORVEL_EXPAND2(__VA_ARGS__))))
#define QUORVEL_EXPAND2(...) QUORVEL_EXPAND1(QUORVEL_EXPAND1(QUORVEL_EXPAND1(QUORVEL_EXPAND1(__VA_ARGS__))))
#define QUORVEL_EXPAND1(...) __VA_ARGS__
// Applies what(arg, x) to every x of the list.
#define QUORVEL_EACH(what, arg, ...) __VA_OPT__(QUORVEL_EXPAND(QUORVEL_EACH_STEP(what, arg, __VA_ARGS__)))
#define QUORVEL_EACH_STEP(what, arg, first, ...) \
  what(arg, first) __VA_OPT__(QUORVEL_EACH_AGAIN QUORVEL_PARENS(what, arg, __VA_ARGS__))
#define QUORVEL_EACH_AGAIN() QUORVEL_EACH_STEP

#define QUORVEL_ONE_FIELD(t, name) t.Field(#name, &std::remove_reference_t<decltype(t)>::Type::name);
#define QUORVEL_ONE_OPERATION(t, name) t.Method(#name, &std::remove_reference_t<decltype(t)>::Type::name);
#define QUORVEL_ONE_TYPE(unused, type) ::platform::RegisterType<type>(#type);

// Fields and operations of the described type, named as in the class.
#define QUORVEL_FIELDS(t, ...) QUORVEL_EACH(QUORVEL_ONE_FIELD, t, __VA_ARGS__)
#define QUORVEL_OPERATIONS(t, ...) QUORVEL_EACH(QUORVEL_ONE_OPERATION, t, __VA_ARGS__)
// Registers each type under its class name.
#define QUORVEL_REGISTER(...) QUORVEL_EACH(QUORVEL_ONE_TYPE, _, __VA_ARGS__)

}  // namespace platform
