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

std::string NameOf(const Json& node, const std::string& otherwise) {
  auto name = node.find("name");
  return name != node.end() && name->is_string() ? name->get<std::string>() : otherwise;
}
}  // namespace

class SceneBuilderImpl {
 public:
  // `templates`: the template files being built, outermost first, shared by the nested builders.
  SceneBuilderImpl(World& world, LoadContext& ctx, std::vector<std::string>& templates)
      : world_(world), ctx_(ctx), templates_(templates) {}

  SceneObject* Build(const Json& node, Transform* parent, int depth = 1) {
    ThrowIfStopRequested();
    if (!node.is_object()) ctx_.Fail("an object node must be a JSON object");
    ctx_.objectName = NameOf(node, "?");
    ctx_.fieldName.clear();
    if (depth > kMaxObjectDepth) ctx_.Fail(Str("objects nest deeper than ", kMaxObjectDepth, " levels"));
    SceneObject* o = nullptr;
    if (node.contains("template")) {
      o = BuildFromTemplate(node, parent, depth);
    } else {
      o = world_.CreateObject("Object", parent);
      o->underConstruction_ = true;
      built_.push_back(o);
    }
    ctx_.objectName = NameOf(node, o->name);
    static const char* known[] = {"name",     "id",    "tag",        "layer",    "active",   "position",
                                  "rotation", "scale", "components", "children", "template", "overrides"};
    for (auto it = node.begin(); it != node.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) {
        ctx_.fieldName = it.key();
        ctx_.Fail("unknown key of an object node");
      }
    }
    Apply(*o, node);
    std::string id = node.contains("id") ? Str2(node["id"], "id") : o->name;
    if (!ctx_.ids.count(id)) ctx_.ids[id] = o;
    if (node.contains("components")) {
      const Json& list = node["components"];
      if (!list.is_array()) Field("components", "expected a list of components");
      for (const Json& c : list) AddComponent(*o, c);
    }
    if (node.contains("overrides")) ApplyOverrides(*o, node["overrides"]);
    if (node.contains("children")) {
      const Json& list = node["children"];
      if (!list.is_array()) Field("children", "expected a list of object nodes");
      for (const Json& child : list) Build(child, &o->transform(), depth + 1);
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

  SceneObject* BuildFromTemplate(const Json& node, Transform* parent, int depth) {
    TemplateRef t;
    ctx_.fieldName = "template";
    Codec<TemplateRef>::Read(t, node["template"], ctx_);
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
      o = sub.Build(t->root, parent, depth);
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

  void Apply(SceneObject& o, const Json& node) {
    if (node.contains("name")) o.name = Str2(node["name"], "name");
    if (node.contains("tag")) o.tag = Str2(node["tag"], "tag");
    if (node.contains("layer")) {
      const Json& l = node["layer"];
      int layer = l.is_number_integer() ? l.get<int>()
                                        : (l.is_string() ? Registry::Get().LayerIndex(l.get<std::string>()) : -1);
      if (layer < 0 || layer > 31) Field("layer", "expected a layer index 0-31 or a known layer name");
      o.SetLayer(layer);
    }
    if (node.contains("active")) {
      bool active = true;
      ctx_.fieldName = "active";
      Codec<bool>::Read(active, node["active"], ctx_);
      o.activeSelf_ = active;
      SceneObject::ActivityChanged();
    }
    Transform& t = o.transform();
    if (node.contains("position")) {
      Vec3 p;
      ctx_.fieldName = "position";
      Codec<Vec3>::Read(p, node["position"], ctx_);
      t.SetLocalPosition(p);
    }
    if (node.contains("rotation")) {
      Quat q;
      ctx_.fieldName = "rotation";
      Codec<Quat>::Read(q, node["rotation"], ctx_);
      t.SetLocalRotation(q);
    }
    if (node.contains("scale")) {
      Vec3 s;
      ctx_.fieldName = "scale";
      Codec<Vec3>::Read(s, node["scale"], ctx_);
      t.SetLocalScale(s);
    }
    ctx_.fieldName.clear();
  }

  void AddComponent(SceneObject& o, const Json& c) {
    ctx_.fieldName.clear();
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      Field("components", "each component needs a \"type\"");
    }
    std::string type = c["type"].get<std::string>();
    const TypeInfo* info = Registry::Get().FindComponent(type);
    if (!info) Field("type", "unknown component type '" + type + "'");
    std::unique_ptr<Component> comp = info->make();
    Component* raw = comp.get();
    o.AddComponent(std::move(comp));
    if (c.contains("enabled")) {
      bool on = true;
      ctx_.fieldName = "enabled";
      Codec<bool>::Read(on, c["enabled"], ctx_);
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
