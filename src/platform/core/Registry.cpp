/*
 * Reads and writes the fields of registered types as JSON and resolves the references between
 * objects. Types are entered by name and by C++ type; ReadFields, or CompileFields followed by
 * SetFields, then matches JSON keys to their fields and hands each value to the field's codec.
 * References and checks are not settled on the spot but queued in the LoadContext, and RunFixups
 * must be called once the object tree exists. Errors are thrown as SceneError, built from the
 * file, object and field names the context holds at that moment, so the code keeps those names
 * current while it works.
 */
#include "platform/core/Registry.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/SceneObject.h"

namespace platform {

// Empty names are left out, so a full message reads like "a.json: object 'Door': field 'speed':
// expected a number".
void LoadContext::Fail(const std::string& problem) const {
  std::string where = file;
  if (!objectName.empty()) where += ": object '" + objectName + "'";
  if (!fieldName.empty()) where += ": field '" + fieldName + "'";
  throw SceneError(where + ": " + problem);
}

void LoadContext::AfterReferences(std::function<void(LoadContext&)> fix) {
  fixups.push_back(Fixup{std::move(fix), objectName, fieldName});
}

void LoadContext::RunFixups() {
  // The size is read again on each pass, so fixes queued by a running fix are run in this same
  // call, after those already waiting. The names are copied and the function moved out first,
  // because such a push may reallocate the list under the running fix.
  for (size_t i = 0; i < fixups.size(); ++i) {
    objectName = fixups[i].objectName;
    fieldName = fixups[i].fieldName;
    std::function<void(LoadContext&)> fix = std::move(fixups[i].fix);  // the list may grow meanwhile
    fix(*this);
  }
  fixups.clear();
}

namespace {
// Where a child path that found nothing stops at an object still waiting for its deferred template.
const SceneObject* WaitingOnTheWay(const SceneObject& from, std::string_view path) {
  const SceneObject* at = &from;
  // Takes one path segment per turn: for "a/b" it tests the start object, then child "a". It gives
  // nullptr when a segment is simply missing, so the caller can tell a wrong path from one that is
  // not built yet.
  while (!at->TemplatePending()) {
    size_t slash = path.find('/');
    const Transform* next = at->transform().Find(path.substr(0, slash));
    if (!next || slash == std::string_view::npos) return nullptr;
    at = &next->Object();
    path.remove_prefix(slash + 1);
  }
  return at;
}
}  // namespace

SceneObject* LoadContext::ResolveObject(const Json& value) const {
  if (value.is_null()) return nullptr;
  const char* expected = "expected a reference {\"ref\": \"id\"} or null";
  if (!value.is_object()) Fail(expected);
  if (auto outside = value.find("extern"); outside != value.end() && outside->is_number_integer()) {
    // A negative index becomes a huge size_t here and fails the range check below.
    size_t n = outside->get<size_t>();
    if (n >= externals.size()) Fail("reference to an unknown outside object");
    return externals[n].Get();
  }
  auto named = value.find("ref");
  if (named == value.end() || !named->is_string()) Fail(expected);
  const std::string& ref = named->get_ref<const std::string&>();
  // In "door/hinge/pin" the id is "door" and the rest, "hinge/pin", is a child path searched from
  // that object. Without a slash, npos makes the whole string the id.
  size_t slash = ref.find('/');
  std::string_view id = std::string_view(ref).substr(0, slash);
  auto it = ids.find(id);
  if (it == ids.end()) Fail("reference to unknown object id '" + std::string(id) + "'");
  if (slash == std::string::npos) return it->second;
  Transform* t = it->second->transform().Find(std::string_view(ref).substr(slash + 1));
  if (!t) {
    // Looked into only after the search has failed, to give the error its real cause.
    if (const SceneObject* waiting = WaitingOnTheWay(*it->second, std::string_view(ref).substr(slash + 1))) {
      Fail("reference '" + ref + "' reaches inside '" + waiting->name +
           "', which is built from its template only when first activated");
    }
    Fail("reference to unknown child path '" + ref + "'");
  }
  return &t->Object();
}

Json SaveContext::RefTo(const SceneObject* target) {
  if (!target) return nullptr;
  auto it = ids.find(target);
  if (it != ids.end()) return Json{{"ref", it->second}};
  // The position in this list is the number written, so entries must keep their order until the
  // JSON is resolved against the same list. A target met twice is added twice.
  externals.push_back(Handle<SceneObject>(const_cast<SceneObject*>(target)));
  return Json{{"extern", externals.size() - 1}};
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (const FieldInfo& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

Registry& Registry::Get() {
  static Registry registry;
  return registry;
}

TypeInfo& Registry::Add(const std::string& name, std::type_index type, std::map<std::string, TypeInfo>& into) {
  ++generation_;
  // Map entries do not move when others are added, so the pointers kept in byType_ and
  // componentsByName_ stay valid. Registering a name again resets its entry in place, which drops
  // its old fields; the raised generation tells holders of compiled fields about it.
  TypeInfo& info = into[name];
  info = TypeInfo{};
  info.name = name;
  info.type = type;
  byType_[type] = &info;
  return info;
}

const TypeInfo* Registry::FindComponent(const std::string& name) const {
  auto it = componentsByName_.find(name);
  return it == componentsByName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindComponent(std::type_index type) const {
  auto it = byType_.find(type);
  // Components and records share byType_; only components have `make`, which tells them apart here
  // and in FindRecord.
  return it == byType_.end() || !it->second->make ? nullptr : it->second;
}

const TypeInfo* Registry::FindRecord(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() || it->second->make ? nullptr : it->second;
}

std::vector<std::string> Registry::ComponentNames() const {
  std::vector<std::string> out;
  for (auto& [name, info] : components_) out.push_back(name);
  return out;
}

Json Registry::Describe() const {
  auto describe = [](const TypeInfo& info) {
    Json fields = Json::object();
    Json defaults = info.defaults ? info.defaults() : Json::object();
    for (const FieldInfo& f : info.fields) {
      fields[f.name] = {{"kind", f.kind ? f.kind() : Json("?")}, {"default", defaults.value(f.name, Json())}};
    }
    Json ops = Json::object();
    for (auto& [name, fn] : info.methods) ops[name] = "none";
    for (auto& [name, fn] : info.floatMethods) ops[name] = "float";
    for (auto& [name, fn] : info.boolMethods) ops[name] = "bool";
    for (auto& [name, fn] : info.intMethods) ops[name] = "int";
    return Json{{"fields", fields}, {"operations", ops}};
  };
  Json out = {{"components", Json::object()}, {"records", Json::object()}, {"layers", Json::object()}};
  for (auto& [name, info] : components_) out["components"][name] = describe(info);
  for (auto& [name, info] : records_) out["records"][name] = describe(info);
  for (auto& [name, index] : layers_) out["layers"][name] = index;
  return out;
}

int Registry::LayerIndex(const std::string& name) const {
  auto it = layers_.find(name);
  return it == layers_.end() ? -1 : it->second;
}

namespace {
// Calls `each(field, value)` for every key of `j` but those in `skip`, with the field named in
// the context (inside the context's own field, for a record); fails on a key that is no field.
template <typename Each>
void ForEachField(const TypeInfo& info, const Json& j, LoadContext& ctx, std::initializer_list<const char*> skip,
                  Each&& each) {
  std::string outer = ctx.fieldName;
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool skipped = false;
    for (const char* s : skip) skipped = skipped || it.key() == s;
    if (skipped) continue;
    // Nested records build a dotted name: key "mass" read inside field "body" is reported as
    // "body.mass".
    ctx.fieldName = outer.empty() ? it.key() : outer + "." + it.key();
    const FieldInfo* f = info.FindField(it.key());
    if (!f) ctx.Fail("unknown field of " + info.name);
    each(*f, it.value());
  }
  ctx.fieldName = outer;
}

void CheckAfterReferences(const TypeInfo& info, void* target, LoadContext& ctx) {
  // Queued after the value's own fields were read, so the references they queued are already set
  // when the check runs. Both `info` and `target` are held by address and must stay in place until
  // then.
  if (info.check) ctx.AfterReferences([&info, target](LoadContext& ctx) { info.check(target, ctx); });
}
}  // namespace

void Registry::ReadFields(const TypeInfo& info, void* target, const Json& j, LoadContext& ctx,
                          std::initializer_list<const char*> skip) {
  ForEachField(info, j, ctx, skip, [&](const FieldInfo& f, const Json& value) { f.read(target, value, ctx); });
  CheckAfterReferences(info, target, ctx);
}

std::vector<CompiledField> Registry::CompileFields(const TypeInfo& info, const Json& j, LoadContext& ctx, bool readOnce,
                                                   std::initializer_list<const char*> skip) {
  std::vector<CompiledField> out;
  out.reserve(j.size());
  ForEachField(info, j, ctx, skip, [&](const FieldInfo& f, const Json& value) {
    // The result points into both `info.fields` and `j`. A value converted here also fails here,
    // before any object is built; the others keep an empty setter and are read in SetFields.
    out.push_back(
        CompiledField{&f, ctx.fieldName, &value, readOnce && f.convert ? f.convert(value, ctx) : FieldSetter()});
  });
  return out;
}

void Registry::SetFields(const TypeInfo& info, void* target, const std::vector<CompiledField>& fields,
                         LoadContext& ctx) {
  std::optional<std::string> outer;  // the context's field, while the fields read name theirs
  for (const CompiledField& f : fields) {
    // A plain setter only copies a value that was already read, so it needs no field name and
    // skips the string copies.
    if (f.set && !f.field->convertsRecords) {
      f.set(target, ctx);
      continue;
    }
    if (!outer) outer = ctx.fieldName;
    // The compiled name already holds the outer fields, so it replaces the context's name instead
    // of being appended to it.
    ctx.fieldName = f.name;
    if (f.set) {
      f.set(target, ctx);
    } else {
      f.field->read(target, *f.value, ctx);
    }
  }
  // Restored before the check is queued, since the queue records the current field name and the
  // check concerns the whole value.
  if (outer) ctx.fieldName = std::move(*outer);
  CheckAfterReferences(info, target, ctx);
}

Json Registry::WriteFields(const TypeInfo& info, const void* target, SaveContext& ctx) {
  Json out = Json::object();
  for (const FieldInfo& f : info.fields) out[f.name] = f.write(target, ctx);
  return out;
}

int ReadInt(const Json& j, LoadContext& ctx) {
  if (!j.is_number_integer()) ctx.Fail("expected an integer");
  // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would turn into
  // -1 and seem to fit.
  bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                     : j.get<int64_t>() >= INT_MIN && j.get<int64_t>() <= INT_MAX;
  if (!fits) ctx.Fail("the integer " + j.dump() + " is out of range");
  return j.get<int>();
}

float ReadFloat(const Json& j, LoadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number");
  double d = j.get<double>();
  // 1e39 is a finite double but exceeds the largest float, about 3.4e38, so it is refused before
  // the cast.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    ctx.Fail("the number " + j.dump() + " is out of range");
  }
  return static_cast<float>(d);
}

void ReadFloats(float* out, int n, const Json& j, LoadContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != n)
    ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
  for (int i = 0; i < n; ++i) out[i] = ReadFloat(j[static_cast<size_t>(i)], ctx);
}

void Codec<Quat>::Read(Quat& v, const Json& j, LoadContext& ctx) {
  if (j.is_array() && j.size() == 4) {
    float q[4];
    ReadFloats(q, 4, j, ctx);
    // The constructor takes w first, while the file lists x, y, z, w.
    Quat raw(q[3], q[0], q[1], q[2]);
    // Written as a negated "greater than" so that a NaN length fails too; normalizing a zero
    // length would divide by zero.
    if (!(glm::length(raw) > 1e-6f)) ctx.Fail("a rotation [x, y, z, w] cannot be all zeros");
    v = glm::normalize(raw);
    return;
  }
  Vec3 e;
  ReadFloats(&e.x, 3, j, ctx);
  v = FromEuler(e);
}

void Codec<Color>::Read(Color& v, const Json& j, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    for (size_t i = 1; i < s.size(); ++i) {
      // Checked beforehand because strtol stops quietly at a bad digit and returns what it has so
      // far.
      if (!std::isxdigit(static_cast<unsigned char>(s[i]))) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    }
    auto byte = [&](size_t at) {
      return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    // "#ff8000" gives 1, 128/255 (about 0.5) and 0, with alpha 1 as no fourth pair is present.
    v = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  if (j.is_array() && j.size() == 3) {
    float c[3];
    ReadFloats(c, 3, j, ctx);
    v = {c[0], c[1], c[2], 1};
    return;
  }
  float c[4];
  ReadFloats(c, 4, j, ctx);
  v = {c[0], c[1], c[2], c[3]};
}

void Codec<LayerMask>::Read(LayerMask& v, const Json& j, LoadContext& ctx) {
  if (j.is_number_integer()) {
    // -1 is the usual way of writing "every layer".
    if (j.get<int64_t>() == -1) {
      v = LayerMask::All();
      return;
    }
    if (j.get<int64_t>() < 0 || j.get<uint64_t>() > 0xffffffffu)
      ctx.Fail("a layer mask number must be -1 or fit in 32 bits");
    v.bits = j.get<uint32_t>();
    return;
  }
  if (!j.is_array()) ctx.Fail("expected a layer mask: a number or a list of layer names or indices");
  v.bits = 0;
  for (const Json& e : j) {
    // Stays -1 for an entry that is neither number nor string, and LayerIndex gives -1 for an
    // unknown name, so both end in the same error. The list [0, 3] sets bits 1 and 8, a mask of 9;
    // an empty list leaves 0.
    int layer = -1;
    if (e.is_number_integer()) layer = e.get<int>();
    if (e.is_string()) layer = Registry::Get().LayerIndex(e.get<std::string>());
    if (layer < 0 || layer > 31) ctx.Fail("unknown layer " + e.dump());
    v.bits |= 1u << layer;
  }
}

}  // namespace platform
