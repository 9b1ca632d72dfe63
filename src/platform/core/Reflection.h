// The registry of component types and plain records: their names as written in data files,
// their fields with defaults (a default-made instance) and their operations callable by name.
// How a field's value moves to and from JSON is its Codec (Codecs.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LoadSaveContext.h"

namespace platform {

// How a value type moves to and from JSON. Primitives, vectors, colours, handles and
// containers are in Codecs.h; records use the registry; asset types specialise it in their modules.
template <typename T, typename = void>
struct Codec;  // Codecs.h: records by default, specialised for everything else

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
  // The scenes its operations load by name: a file places it only in a world whose build list
  // holds them all.
  std::vector<std::string> scenesLoaded;
  const FieldInfo* FindField(const std::string& n) const;
  bool HasOperation(const std::string& n) const {
    return methods.count(n) || floatMethods.count(n) || boolMethods.count(n) || intMethods.count(n);
  }
};

template <typename V>
Json KindOf();  // FieldKinds.h, as are the two below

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
  // The scenes this type's operations load; placing it in a file fails, naming the file and the
  // object, where the world's build list lacks one of them.
  TypeBuilder& LoadsScenes(std::initializer_list<const char*> names) {
    info_.scenesLoaded.assign(names.begin(), names.end());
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

}  // namespace platform
