#include "platform/core/SceneBuilder.h"

#include <algorithm>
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

class SceneBuilderImpl {
 public:
  // `templates`: the template files being built, outermost first, shared by the nested builders.
  SceneBuilderImpl(World& world, LoadContext& ctx, std::vector<std::string>& templates)
      : world_(world), ctx_(ctx), templates_(templates) {}

  // `into`: an object that exists already, a deferred one being activated, whose own keys stay.
  SceneObject* Build(const Json& node, Transform* parent, int depth = 1, SceneObject* into = nullptr) {
    ThrowIfStopRequested();
    if (!node.is_object()) ctx_.Fail("an object node must be a JSON object");
    const NodeKeys keys(node);
    ctx_.objectName = keys.NameOr("?");
    ctx_.fieldName.clear();
    if (depth > kMaxObjectDepth) ctx_.Fail(Str("objects nest deeper than ", kMaxObjectDepth, " levels"));
    const bool deferred = !into && IsDeferred(keys);
    SceneObject* o = into;
    if (keys.templatePath && !deferred) {
      o = BuildFromTemplate(*keys.templatePath, parent, depth, into);
    } else if (!o) {
      o = world_.CreateObject("Object", parent);
      o->underConstruction_ = true;
      built_.push_back(o);
    }
    ctx_.objectName = keys.NameOr(o->name);
    if (keys.unknown) Field(*keys.unknown, "unknown key of an object node");
    if (!into) Apply(*o, keys);
    // An object built into keeps its own name; inside its template it goes by the template's.
    std::string id = keys.id ? Str2(*keys.id, "id") : (into ? keys.NameOr(o->name) : o->name);
    ctx_.ids.try_emplace(std::move(id), o);
    if (deferred) {
      Defer(*o, keys);
      return o;
    }
    if (keys.components) {
      if (!keys.components->is_array()) Field("components", "expected a list of components");
      for (const Json& c : *keys.components) AddComponent(*o, c);
    }
    if (keys.overrides) ApplyOverrides(*o, *keys.overrides);
    if (keys.children) {
      if (!keys.children->is_array()) Field("children", "expected a list of object nodes");
      for (const Json& child : *keys.children) Build(child, &o->transform(), depth + 1);
      ctx_.objectName = o->name;
    }
    return o;
  }

  void Finish(SceneObject* root) {
    for (auto& fix : ctx_.fixups) fix();
    ctx_.fixups.clear();
    for (SceneObject* o : built_) o->underConstruction_ = false;
    built_.clear();
    if (root && root->ActiveInHierarchy()) root->PropagateActivation(true);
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
    world_.DisposeNow(roots);
  }

  // Builds the template `object` waits for into it.
  void BuildPending(SceneObject& object, const std::string& path, int depth) {
    Build(Json{{"name", object.name}, {"template", path}}, object.transform().Parent(), depth, &object);
  }

  std::vector<SceneObject*> built_;

 private:
  [[noreturn]] void Field(const std::string& field, const std::string& problem) {
    ctx_.fieldName = field;
    ctx_.Fail(problem);
  }
  std::string Str2(const Json& j, const char* field) {
    if (!j.is_string()) Field(field, "expected a string");
    return j.get<std::string>();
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
  void Defer(SceneObject& o, const NodeKeys& keys) {
    const std::pair<const char*, const Json*> contents[] = {
        {"components", keys.components}, {"children", keys.children}, {"overrides", keys.overrides}};
    for (const auto& [key, value] : contents) {
      if (value && !value->empty()) {
        Field(key,
              "a deferred object has nothing but its own keys until its template is built: this belongs in "
              "the template");
      }
    }
    o.pendingTemplate_ = std::make_unique<SceneObject::PendingTemplate>(
        SceneObject::PendingTemplate{Str2(*keys.templatePath, "template"), ctx_.file});
  }

  SceneObject* BuildFromTemplate(const Json& path, Transform* parent, int depth, SceneObject* into) {
    TemplateRef t;
    ctx_.fieldName = "template";
    Codec<TemplateRef>::Read(t, path, ctx_);
    if (!t) ctx_.Fail("expected a template path");
    if (std::find(templates_.begin(), templates_.end(), t->path) != templates_.end()) {
      std::string chain;
      for (const std::string& p : templates_) chain += p + " -> ";
      ctx_.Fail("templates include each other: " + chain + t->path);
    }
    // A template is its own scope: its references resolve inside it.
    LoadContext inner;
    inner.file = t->path;
    SceneBuilderImpl sub(world_, inner, templates_);
    templates_.push_back(t->path);
    SceneObject* o = nullptr;
    try {
      o = sub.Build(t->root, parent, depth, into);
      for (auto& fix : inner.fixups) fix();
    } catch (...) {
      // What the template built so far goes with the rest when the load is abandoned.
      built_.insert(built_.end(), sub.built_.begin(), sub.built_.end());
      templates_.pop_back();
      throw;
    }
    templates_.pop_back();
    built_.insert(built_.end(), sub.built_.begin(), sub.built_.end());
    ctx_.fieldName.clear();
    return o;
  }

  void Apply(SceneObject& o, const NodeKeys& node) {
    if (node.name) o.name = Str2(*node.name, "name");
    if (node.tag) o.tag = Str2(*node.tag, "tag");
    if (node.layer) {
      const Json& l = *node.layer;
      int layer = l.is_number_integer() ? l.get<int>()
                                        : (l.is_string() ? Registry::Get().LayerIndex(l.get<std::string>()) : -1);
      if (layer < 0 || layer > 31) Field("layer", "expected a layer index 0-31 or a known layer name");
      o.SetLayer(layer);
    }
    if (node.active) {
      bool active = true;
      ctx_.fieldName = "active";
      Codec<bool>::Read(active, *node.active, ctx_);
      o.activeSelf_ = active;
      SceneObject::ActivityChanged();
    }
    Transform& t = o.transform();
    if (node.position) {
      Vec3 p;
      ctx_.fieldName = "position";
      Codec<Vec3>::Read(p, *node.position, ctx_);
      t.SetLocalPosition(p);
    }
    if (node.rotation) {
      Quat q;
      ctx_.fieldName = "rotation";
      Codec<Quat>::Read(q, *node.rotation, ctx_);
      t.SetLocalRotation(q);
    }
    if (node.scale) {
      Vec3 s;
      ctx_.fieldName = "scale";
      Codec<Vec3>::Read(s, *node.scale, ctx_);
      t.SetLocalScale(s);
    }
    ctx_.fieldName.clear();
  }

  void AddComponent(SceneObject& o, const Json& c) {
    ctx_.fieldName.clear();
    auto type = c.is_object() ? c.find("type") : c.end();
    if (type == c.end() || !type->is_string()) Field("components", "each component needs a \"type\"");
    const std::string& typeName = type->get_ref<const std::string&>();
    const TypeInfo* info = Registry::Get().FindComponent(typeName);
    if (!info) Field("type", "unknown component type '" + typeName + "'");
    std::unique_ptr<Component> comp = info->make();
    Component* raw = comp.get();
    o.AddComponent(std::move(comp));
    if (auto enabled = c.find("enabled"); enabled != c.end()) {
      bool on = true;
      ctx_.fieldName = "enabled";
      Codec<bool>::Read(on, *enabled, ctx_);
      raw->enabled_ = on;
    }
    ctx_.fieldName.clear();
    Registry::ReadFields(*info, raw, c, ctx_, {"type", "enabled"});
  }

  // {"TypeName": {"field": value}}: changes fields of the first component of that type on a copy.
  void ApplyOverrides(SceneObject& o, const Json& overrides) {
    if (!overrides.is_object()) Field("overrides", "expected {\"ComponentType\": {fields}}");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const TypeInfo* info = Registry::Get().FindComponent(it.key());
      Component* target = nullptr;
      for (auto& c : o.components_) {
        if (info && std::type_index(typeid(*c)) == info->type) target = c.get();
      }
      if (!target) Field("overrides", "the object has no component '" + it.key() + "'");
      if (!it.value().is_object()) Field("overrides." + it.key(), "expected {\"field\": value}");
      ctx_.fieldName = "overrides." + it.key();
      Registry::ReadFields(*info, target, it.value(), ctx_, {"enabled"});
      if (it.value().contains("enabled")) {
        bool on = true;
        ctx_.fieldName = "overrides." + it.key() + ".enabled";
        Codec<bool>::Read(on, it.value()["enabled"], ctx_);
        target->enabled_ = on;
      }
      ctx_.fieldName.clear();
    }
  }

  World& world_;
  LoadContext& ctx_;
  std::vector<std::string>& templates_;
};

SceneObject* SceneBuilder::BuildObject(World& world, const Json& node, const std::string& file, Transform* parent,
                                       const std::vector<Handle<SceneObject>>& externals) {
  LoadContext ctx;
  ctx.file = file;
  ctx.externals = externals;
  std::vector<std::string> templates = {file};
  SceneBuilderImpl b(world, ctx, templates);
  SceneObject* root = nullptr;
  try {
    root = b.Build(node, parent);
    b.Finish(nullptr);
  } catch (...) {
    b.Abandon();
    throw;
  }
  if (root->ActiveInHierarchy()) root->PropagateActivation(true);
  return root;
}

void SceneBuilder::BuildPendingTemplate(SceneObject& object) {
  std::unique_ptr<SceneObject::PendingTemplate> pending = std::move(object.pendingTemplate_);
  World& world = object.world();
  LoadContext ctx;
  ctx.file = pending->file;
  std::vector<std::string> templates = {pending->file};
  SceneBuilderImpl b(world, ctx, templates);
  int depth = 1;
  for (const SceneObject* p = object.Parent(); p; p = p->Parent()) ++depth;
  const size_t ownComponents = object.components_.size();
  const uint64_t firstOrder = world.registrations_ + 1;
  object.underConstruction_ = true;
  try {
    b.BuildPending(object, pending->path, depth);
    b.Finish(nullptr);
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

void SceneBuilder::BuildScene(World& world, const Json& scene, const std::string& file) {
  LoadContext ctx;
  ctx.file = file;
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
    throw SceneError(file + ": a scene file holds {\"objects\": [...]}");
  }
  std::vector<std::string> templates = {file};
  SceneBuilderImpl b(world, ctx, templates);
  std::vector<SceneObject*> roots;
  try {
    for (const Json& node : scene["objects"]) roots.push_back(b.Build(node, nullptr));
    b.Finish(nullptr);
  } catch (...) {
    b.Abandon();
    throw;
  }
  for (SceneObject* r : roots) {
    if (r->ActiveInHierarchy()) r->PropagateActivation(true);
  }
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
