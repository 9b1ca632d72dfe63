#include "platform/core/SceneBuilder.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <unordered_set>

#include "platform/core/Log.h"
#include "platform/core/StopRequest.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"

namespace platform {
namespace {
// Objects inside objects, counted through templates too. Our deepest trees are about ten levels;
// the limit keeps the recursive walks over a tree (building, activating, copying) off the end
// of the stack whatever a file holds.
constexpr int kMaxObjectDepth = 128;
// Objects and components one build may make, counted through templates too. Ours make a few
// thousand; without a bound a file of a few megabytes of "{}" (or a template copied a thousand
// times over) would make millions, each taking far more memory than its text.
constexpr size_t kMaxBuiltParts = 100000;

// The keys of one object node, found in one pass over it (a scene has hundreds of nodes and a
// lookup by key compares strings).
struct NodeKeys {
  const Json *name = nullptr, *id = nullptr, *tag = nullptr, *layer = nullptr, *active = nullptr;
  const Json *position = nullptr, *rotation = nullptr, *scale = nullptr, *components = nullptr;
  const Json *children = nullptr, *templatePath = nullptr, *overrides = nullptr, *deferred = nullptr;
  const std::string* unknown = nullptr;  // the first key that is none of these

  explicit NodeKeys(const Json& node) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (const Json** slot = Slot(it.key())) {
        *slot = &it.value();
      } else if (!unknown) {
        unknown = &it.key();
      }
    }
  }
  std::string NameOr(const std::string& otherwise) const {
    return name && name->is_string() ? name->get<std::string>() : otherwise;
  }

 private:
  const Json** Slot(const std::string& key) {
    switch (key.size()) {
      case 2: return key == "id" ? &id : nullptr;
      case 3: return key == "tag" ? &tag : nullptr;
      case 4: return key == "name" ? &name : nullptr;
      case 5: return key == "layer" ? &layer : key == "scale" ? &scale : nullptr;
      case 6: return key == "active" ? &active : nullptr;
      case 8:
        return key == "position"   ? &position
               : key == "rotation" ? &rotation
               : key == "children" ? &children
               : key == "template" ? &templatePath
               : key == "deferred" ? &deferred
                                   : nullptr;
      case 9: return key == "overrides" ? &overrides : nullptr;
      case 10: return key == "components" ? &components : nullptr;
      default: return nullptr;
    }
  }
};
}  // namespace

// One object node compiled from its JSON: every key checked, every type and field looked up and
// every value that allows it read, once. Building it again is a walk over this, and builds
// exactly what reading the JSON builds.
struct CompiledNode {
  struct Component {
    const TypeInfo* info = nullptr;
    std::optional<bool> enabled;
    std::vector<CompiledField> fields;
  };
  // {"Type": {fields}} in "overrides": the first component of that type on the copy.
  struct Override {
    const TypeInfo* info = nullptr;  // nullptr for a type nobody registered: building fails
    std::string type;
    std::string scope;  // "overrides.Type", as errors name it
    std::optional<bool> enabled;
    std::vector<CompiledField> fields;
  };
  std::optional<std::string> name, id, tag;
  std::optional<int> layer;
  std::optional<bool> active;
  std::optional<Vec3> position, scale;
  std::optional<Quat> rotation;
  bool deferred = false;
  std::string deferredTemplate;  // the template of a deferred node, built on first activation
  TemplateRef copyOf;            // the template this node is a copy of, with its root compiled:
  std::shared_ptr<const CompiledNode> copyRoot;
  std::vector<Component> components;
  std::vector<Override> overrides;
  std::vector<CompiledNode> children;
  size_t parts = 1;  // objects and components a build of it makes, its template's included
  uint64_t registryGeneration = Registry::Get().Generation();  // the entries it points at

  // The name the object has once built (not into an existing object), or nullptr for "Object".
  const std::string* BuiltName() const { return name ? &*name : copyRoot ? copyRoot->BuiltName() : nullptr; }
};

struct CompiledScene {
  std::shared_ptr<const Json> json;  // what the compiled fields refer to
  std::string file;
  std::vector<CompiledNode> roots;
  uint64_t registryGeneration = Registry::Get().Generation();
};

class SceneBuilderImpl {
 public:
  // `templates`: the template files being built, outermost first, shared by the nested builders.
  // `reused`: whether what is compiled is built many times (values read once are copied in) or
  // once (values are read as the objects are built).
  // `world` may be null for a builder that only compiles.
  SceneBuilderImpl(World* world, LoadContext& ctx, std::vector<std::string>& templates, bool reused = true)
      : world_(world), ctx_(ctx), templates_(templates), reused_(reused) {}

  // Checks a node and its subtree as building it checks them, in the same order, failing with
  // the same errors. `into`: the node is the root of a template built into an object that
  // exists already (a deferred one being activated), named `intoName`, whose own keys stay.
  CompiledNode Compile(const Json& node, int depth, const std::string* intoName = nullptr) {
    ThrowIfStopRequested();
    if (!node.is_object()) ctx_.Fail("an object node must be a JSON object");
    const NodeKeys keys(node);
    ctx_.objectName = keys.NameOr("?");
    ctx_.fieldName.clear();
    if (depth > kMaxObjectDepth) ctx_.Fail(Str("objects nest deeper than ", kMaxObjectDepth, " levels"));
    CompiledNode n;
    const bool deferred = !intoName && IsDeferred(keys);
    std::string builtName = intoName ? *intoName : "Object";  // the object's name once its template is built
    if (keys.templatePath && !deferred) {
      ctx_.fieldName = "template";
      Codec<TemplateRef>::Read(n.copyOf, *keys.templatePath, ctx_);
      if (!n.copyOf) ctx_.Fail("expected a template path");
      n.copyRoot = InTemplate(n.copyOf->path,
                              [&](SceneBuilderImpl& sub) { return sub.CompiledRoot(*n.copyOf, depth, intoName); });
      n.parts = n.copyRoot->parts;
      if (!intoName && n.copyRoot->BuiltName()) builtName = *n.copyRoot->BuiltName();
    }
    ctx_.objectName = keys.NameOr(builtName);
    if (keys.unknown) Field(*keys.unknown, "unknown key of an object node");
    if (!intoName) {
      ReadOwnKeys(n, keys);
    } else if (keys.name && keys.name->is_string()) {
      n.name = keys.name->get<std::string>();  // names the object in errors, and is its id
    }
    if (keys.id) n.id = Str2(*keys.id, "id");
    if (deferred) {
      Defer(n, keys);
      return n;
    }
    if (keys.components) {
      if (!keys.components->is_array()) Field("components", "expected a list of components");
      n.components.reserve(std::min(keys.components->size(), kMaxBuiltParts));
      for (const Json& c : *keys.components) {
        n.components.push_back(CompileComponent(c));
        CountParts(n.parts, 1);
      }
    }
    if (keys.overrides) CompileOverrides(n, *keys.overrides);
    if (keys.children) {
      if (!keys.children->is_array()) Field("children", "expected a list of object nodes");
      const std::string owner = !intoName && n.name ? *n.name : builtName;
      n.children.reserve(std::min(keys.children->size(), kMaxBuiltParts));
      for (const Json& child : *keys.children) {
        n.children.push_back(Compile(child, depth + 1));
        ctx_.objectName = owner;
        CountParts(n.parts, n.children.back().parts);
      }
    }
    return n;
  }

  // Builds a compiled node (and its subtree) under `parent`, or into `into`.
  SceneObject* Build(const CompiledNode& n, Transform* parent, int depth = 1, SceneObject* into = nullptr) {
    ThrowIfStopRequested();
    ctx_.objectName = n.name ? *n.name : "?";
    ctx_.fieldName.clear();
    if (depth > kMaxObjectDepth) ctx_.Fail(Str("objects nest deeper than ", kMaxObjectDepth, " levels"));
    SceneObject* o = into;
    if (n.copyOf) {
      o = InTemplate(n.copyOf->path,
                     [&](SceneBuilderImpl& sub) { return sub.Build(*n.copyRoot, parent, depth, into); });
    } else if (!o) {
      o = world_->CreateObject(n.name ? *n.name : "Object", parent);
      o->underConstruction_ = true;
      built_.push_back(o);
    }
    ctx_.objectName = n.name ? *n.name : o->name;
    if (!into) SetOwnKeys(*o, n);
    // An object built into keeps its own name; inside its template it goes by the template's.
    ctx_.ids.try_emplace(n.id ? *n.id : (into && n.name ? *n.name : o->name), o);
    if (n.deferred) {
      o->pendingTemplate_ =
          std::make_unique<SceneObject::PendingTemplate>(SceneObject::PendingTemplate{n.deferredTemplate, ctx_.file});
      return o;
    }
    o->components_.reserve(o->components_.size() + n.components.size());
    for (const CompiledNode::Component& c : n.components) AddComponent(*o, c);
    for (const CompiledNode::Override& change : n.overrides) Override(*o, change);
    if (!n.children.empty()) {
      for (const CompiledNode& child : n.children) Build(child, &o->transform(), depth + 1);
      ctx_.objectName = o->name;
    }
    return o;
  }

  void Finish() {
    ctx_.RunFixups();
    for (SceneObject* o : built_) o->underConstruction_ = false;
    built_.clear();
  }

  // Removes everything built so far, after an error: a failed load leaves nothing behind.
  void Abandon() {
    std::unordered_set<SceneObject*> built(built_.begin(), built_.end());
    std::vector<SceneObject*> roots;
    for (SceneObject* o : built_) {
      o->underConstruction_ = false;
      if (!o->Parent() || !built.count(o->Parent())) roots.push_back(o);
    }
    built_.clear();
    world_->DisposeNow(roots);
  }

  // Builds the template `object` waits for into it.
  void BuildPending(SceneObject& object, const std::string& path, int depth) {
    ctx_.objectName = object.name;
    ctx_.fieldName.clear();
    if (depth > kMaxObjectDepth) ctx_.Fail(Str("objects nest deeper than ", kMaxObjectDepth, " levels"));
    TemplateRef t;
    ctx_.fieldName = "template";
    Codec<TemplateRef>::Read(t, Json(path), ctx_);
    InTemplate(t->path, [&](SceneBuilderImpl& sub) {
      return sub.Build(*sub.CompiledRoot(*t, depth, &object.name), object.transform().Parent(), depth, &object);
    });
  }

  // Builds one tree with `build(builder)` and runs its creation calls; a failure leaves nothing.
  template <typename BuildWith>
  static SceneObject* BuildTree(World& world, LoadContext& ctx, bool reused, BuildWith&& build) {
    std::vector<std::string> templates = {ctx.file};
    SceneBuilderImpl b(&world, ctx, templates, reused);
    SceneObject* root = nullptr;
    try {
      root = build(b);
      b.Finish();
    } catch (...) {
      b.Abandon();
      throw;
    }
    if (root->ActiveInHierarchy()) root->PropagateActivation(true);
    return root;
  }

  // The template's root compiled, the first time it is built in this way (into an object or not);
  // templates are kept, so a builder of one is always one for many builds.
  std::shared_ptr<const CompiledNode> CompiledRoot(const Template& t, int depth,
                                                   const std::string* intoName = nullptr) {
    std::shared_ptr<const CompiledNode>& cached = intoName ? t.compiledInto : t.compiled;
    if (!cached || cached->registryGeneration != Registry::Get().Generation()) {
      cached = std::make_shared<const CompiledNode>(Compile(t.root, depth, intoName));
    }
    return cached;
  }

  std::vector<SceneObject*> built_;

  // Adds `more` to a count of parts, failing (as the object being compiled) once it passes what
  // one build may make.
  void CountParts(size_t& count, size_t more) {
    count += more;
    if (count > kMaxBuiltParts) {
      ctx_.fieldName.clear();
      ctx_.Fail(Str("builds more than ", kMaxBuiltParts, " objects and components"));
    }
  }

 private:
  [[noreturn]] void Field(const std::string& field, const std::string& problem) {
    ctx_.fieldName = field;
    ctx_.Fail(problem);
  }
  std::string Str2(const Json& j, const char* field) {
    if (!j.is_string()) Field(field, "expected a string");
    return j.get<std::string>();
  }

  // Runs `inside` on a builder of the template at `path`: a template is its own scope, its
  // references resolve inside it. Fails when templates include each other.
  template <typename Inside>
  std::invoke_result_t<Inside&, SceneBuilderImpl&> InTemplate(const std::string& path, Inside&& inside) {
    ctx_.fieldName = "template";
    if (std::find(templates_.begin(), templates_.end(), path) != templates_.end()) {
      std::string chain;
      for (const std::string& p : templates_) chain += p + " -> ";
      ctx_.Fail("templates include each other: " + chain + path);
    }
    LoadContext inner;
    inner.file = path;
    SceneBuilderImpl sub(world_, inner, templates_);
    templates_.push_back(path);
    try {
      auto result = inside(sub);
      inner.RunFixups();
      templates_.pop_back();
      built_.insert(built_.end(), sub.built_.begin(), sub.built_.end());
      ctx_.fieldName.clear();
      return result;
    } catch (...) {
      // What the template built so far goes with the rest when the load is abandoned.
      built_.insert(built_.end(), sub.built_.begin(), sub.built_.end());
      templates_.pop_back();
      throw;
    }
  }

  bool IsDeferred(const NodeKeys& keys) {
    if (!keys.deferred) return false;
    bool deferred = false;
    ctx_.fieldName = "deferred";
    Codec<bool>::Read(deferred, *keys.deferred, ctx_);
    if (deferred && !keys.templatePath) ctx_.Fail("only an object made from a template can be deferred");
    ctx_.fieldName.clear();
    return deferred;
  }

  // The template is read when the object is first activated; until then the object is its own keys.
  void Defer(CompiledNode& n, const NodeKeys& keys) {
    const std::pair<const char*, const Json*> contents[] = {
        {"components", keys.components}, {"children", keys.children}, {"overrides", keys.overrides}};
    for (const auto& [key, value] : contents) {
      if (value && !value->empty()) {
        Field(key,
              "a deferred object has nothing but its own keys until its template is built: this belongs in "
              "the template");
      }
    }
    n.deferred = true;
    n.deferredTemplate = Str2(*keys.templatePath, "template");
  }

  template <typename T>
  std::optional<T> Read(const Json* j, const char* field) {
    if (!j) return std::nullopt;
    T v;
    ctx_.fieldName = field;
    Codec<T>::Read(v, *j, ctx_);
    return v;
  }

  void ReadOwnKeys(CompiledNode& n, const NodeKeys& node) {
    if (node.name) n.name = Str2(*node.name, "name");
    if (node.tag) n.tag = Str2(*node.tag, "tag");
    if (node.layer) {
      const Json& l = *node.layer;
      int layer = l.is_number_integer() ? l.get<int>()
                                        : (l.is_string() ? Registry::Get().LayerIndex(l.get<std::string>()) : -1);
      if (layer < 0 || layer > 31) Field("layer", "expected a layer index 0-31 or a known layer name");
      n.layer = layer;
    }
    n.active = Read<bool>(node.active, "active");
    n.position = Read<Vec3>(node.position, "position");
    n.rotation = Read<Quat>(node.rotation, "rotation");
    n.scale = Read<Vec3>(node.scale, "scale");
    ctx_.fieldName.clear();
  }

  void SetOwnKeys(SceneObject& o, const CompiledNode& n) {
    if (n.name) o.name = *n.name;
    if (n.tag) o.tag = *n.tag;
    if (n.layer) o.SetLayer(*n.layer);
    if (n.active) {
      o.activeSelf_ = *n.active;
      SceneObject::ActivityChanged();
    }
    Transform& t = o.transform();
    if (n.position) t.SetLocalPosition(*n.position);
    if (n.rotation) t.SetLocalRotation(*n.rotation);
    if (n.scale) t.SetLocalScale(*n.scale);
  }

  CompiledNode::Component CompileComponent(const Json& c) {
    ctx_.fieldName.clear();
    auto type = c.is_object() ? c.find("type") : c.end();
    if (type == c.end() || !type->is_string()) Field("components", "each component needs a \"type\"");
    const std::string& typeName = type->get_ref<const std::string&>();
    CompiledNode::Component out;
    out.info = Registry::Get().FindComponent(typeName);
    if (!out.info) Field("type", "unknown component type '" + typeName + "'");
    if (auto enabled = c.find("enabled"); enabled != c.end()) {
      out.enabled = Read<bool>(&*enabled, "enabled");
    }
    ctx_.fieldName.clear();
    out.fields = Registry::CompileFields(*out.info, c, ctx_, reused_, {"type", "enabled"});
    return out;
  }

  void AddComponent(SceneObject& o, const CompiledNode::Component& c) {
    if (!c.info->scenesLoaded.empty()) CheckScenesLoaded(o.world(), *c.info);
    Component* raw = o.AddComponent(c.info->make());
    if (c.enabled) raw->enabled_ = *c.enabled;
    Registry::SetFields(*c.info, raw, c.fields, ctx_);
  }

  void CheckScenesLoaded(World& world, const TypeInfo& info) {
    if (world.scenes().BuildList().empty()) return;  // a world that loads only scenes made in code
    for (const std::string& name : info.scenesLoaded) {
      if (world.scenes().BuildIndexOf(name) >= 0) continue;
      ctx_.fieldName.clear();
      ctx_.Fail(info.name + " loads the scene '" + name + "', which is not in this edition's build list");
    }
  }

  void CompileOverrides(CompiledNode& n, const Json& overrides) {
    if (!overrides.is_object()) Field("overrides", "expected {\"ComponentType\": {fields}}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      CompiledNode::Override change;
      change.type = it.key();
      change.info = Registry::Get().FindComponent(it.key());
      if (!change.info) Field("overrides", "the object has no component '" + it.key() + "'");
      change.scope = "overrides." + it.key();
      if (!it.value().is_object()) Field(change.scope, "expected {\"field\": value}");
      ctx_.fieldName = change.scope;
      change.fields = Registry::CompileFields(*change.info, it.value(), ctx_, reused_, {"enabled"});
      if (auto enabled = it.value().find("enabled"); enabled != it.value().end()) {
        const std::string field = change.scope + ".enabled";
        change.enabled = Read<bool>(&*enabled, field.c_str());
      }
      ctx_.fieldName.clear();
      n.overrides.push_back(std::move(change));
    }
  }

  void Override(SceneObject& o, const CompiledNode::Override& change) {
    Component* target = nullptr;
    for (auto& c : o.components_) {
      if (std::type_index(typeid(*c)) == change.info->type) target = c.get();
    }
    if (!target) Field("overrides", "the object has no component '" + change.type + "'");
    ctx_.fieldName = change.scope;
    Registry::SetFields(*change.info, target, change.fields, ctx_);
    if (change.enabled) target->enabled_ = *change.enabled;
    ctx_.fieldName.clear();
  }

  World* world_;
  LoadContext& ctx_;
  std::vector<std::string>& templates_;
  bool reused_;
};

SceneObject* SceneBuilder::BuildObject(World& world, const Json& node, const std::string& file, Transform* parent,
                                       const std::vector<Handle<SceneObject>>& externals) {
  LoadContext ctx;
  ctx.file = file;
  ctx.externals = externals;
  return SceneBuilderImpl::BuildTree(world, ctx, false,
                                     [&](SceneBuilderImpl& b) { return b.Build(b.Compile(node, 1), parent); });
}

SceneObject* SceneBuilder::BuildCopy(World& world, const Template& source, Transform* parent) {
  LoadContext ctx;
  ctx.file = source.path;
  return SceneBuilderImpl::BuildTree(world, ctx, true,
                                     [&](SceneBuilderImpl& b) { return b.Build(*b.CompiledRoot(source, 1), parent); });
}

void SceneBuilder::BuildPendingTemplate(SceneObject& object) {
  std::unique_ptr<SceneObject::PendingTemplate> pending = std::move(object.pendingTemplate_);
  World& world = object.world();
  LoadContext ctx;
  ctx.file = pending->file;
  std::vector<std::string> templates = {pending->file};
  SceneBuilderImpl b(&world, ctx, templates);
  int depth = 1;
  for (const SceneObject* p = object.Parent(); p; p = p->Parent()) ++depth;
  const size_t ownComponents = object.components_.size();
  const uint64_t firstOrder = world.registrations_ + 1;
  object.underConstruction_ = true;
  try {
    b.BuildPending(object, pending->path, depth);
    b.Finish();
  } catch (...) {
    object.underConstruction_ = false;
    for (size_t i = ownComponents; i < object.components_.size(); ++i) world.Destroy(object.components_[i].get());
    b.Abandon();
    object.pendingTemplate_ = std::move(pending);
    throw;
  }
  object.underConstruction_ = false;
  world.JoinStartRound(firstOrder);
}

std::shared_ptr<const CompiledScene> SceneBuilder::CompileScene(std::shared_ptr<const Json> scene,
                                                                const std::string& file, bool reused) {
  if (!scene->is_object() || !scene->contains("objects") || !(*scene)["objects"].is_array()) {
    throw SceneError(file + ": a scene file holds {\"objects\": [...]}");
  }
  auto compiled = std::make_shared<CompiledScene>();
  compiled->file = file;
  LoadContext ctx;
  ctx.file = file;
  std::vector<std::string> templates = {file};
  SceneBuilderImpl b(nullptr, ctx, templates, reused);
  const Json& objects = (*scene)["objects"];
  compiled->roots.reserve(std::min(objects.size(), kMaxBuiltParts));
  size_t parts = 0;
  for (const Json& node : objects) {
    compiled->roots.push_back(b.Compile(node, 1));
    ctx.objectName.clear();  // the scene as a whole
    b.CountParts(parts, compiled->roots.back().parts);
  }
  compiled->json = std::move(scene);
  return compiled;
}

bool SceneBuilder::Current(const CompiledScene& scene) {
  return scene.registryGeneration == Registry::Get().Generation();
}

void SceneBuilder::BuildScene(World& world, const CompiledScene& scene) {
  LoadContext ctx;
  ctx.file = scene.file;
  std::vector<std::string> templates = {scene.file};
  SceneBuilderImpl b(&world, ctx, templates);
  std::vector<SceneObject*> roots;
  roots.reserve(scene.roots.size());
  try {
    for (const CompiledNode& node : scene.roots) roots.push_back(b.Build(node, nullptr));
    b.Finish();
  } catch (...) {
    b.Abandon();
    throw;
  }
  for (SceneObject* r : roots) {
    if (r->ActiveInHierarchy()) r->PropagateActivation(true);
  }
}

void SceneBuilder::BuildScene(World& world, const Json& scene, const std::string& file) {
  // Not kept: the JSON may go as soon as this returns.
  BuildScene(world, *CompileScene(std::shared_ptr<const Json>(&scene, [](const Json*) {}), file, false));
}

namespace {
void AssignIds(const SceneObject& o, SaveContext& ctx) {
  ctx.ids[&o] = "#" + std::to_string(ctx.ids.size());
  for (Transform* c : o.transform().Children()) AssignIds(c->Object(), ctx);
}

Json DescribeNode(const SceneObject& o, SaveContext& ctx) {
  const Transform& t = o.transform();
  Json node = {{"name", o.name}, {"id", ctx.ids[&o]}, {"tag", o.tag}, {"layer", o.Layer()}, {"active", o.ActiveSelf()}};
  Vec3 p = t.LocalPosition(), s = t.LocalScale();
  Quat q = t.LocalRotation();
  node["position"] = {p.x, p.y, p.z};
  node["rotation"] = {q.x, q.y, q.z, q.w};
  node["scale"] = {s.x, s.y, s.z};
  Json comps = Json::array();
  for (auto& c : o.Components()) {
    if (c->IsDestroyed()) continue;
    const TypeInfo* info = Registry::Get().FindComponent(typeid(*c));
    if (!info) {
      log::Warning(Str("Copying '", o.name, "': a component of an unregistered type is left out"));
      continue;
    }
    Json cj = Registry::WriteFields(*info, c.get(), ctx);
    cj["type"] = info->name;
    cj["enabled"] = c->enabled();
    comps.push_back(std::move(cj));
  }
  node["components"] = std::move(comps);
  if (o.TemplatePending()) {
    node["template"] = o.PendingTemplatePath();
    node["deferred"] = true;
  }
  Json children = Json::array();
  for (Transform* c : t.Children()) {
    if (!c->Object().IsBeingDestroyed()) children.push_back(DescribeNode(c->Object(), ctx));
  }
  node["children"] = std::move(children);
  return node;
}
}  // namespace

Json SceneBuilder::Describe(const SceneObject& root, std::vector<Handle<SceneObject>>& externals) {
  SaveContext ctx;
  AssignIds(root, ctx);
  Json node = DescribeNode(root, ctx);
  externals = std::move(ctx.externals);
  return node;
}

}  // namespace platform
