// Resolving and calling scene-file bindings through the registry.
#include "platform/ui/MethodBinding.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace platform {
namespace {

struct Resolved {
  Component* component = nullptr;
  const TypeInfo* type = nullptr;
  std::string problem;
};

bool HasMethod(const TypeInfo& t, const std::string& m) {
  return t.methods.count(m) || t.floatMethods.count(m) || t.boolMethods.count(m) || t.intMethods.count(m);
}

Resolved Resolve(const MethodBinding& b) {
  Resolved r;
  SceneObject* target = b.target.Get();
  if (!target) {
    r.problem = "its target object is missing";
    return r;
  }
  for (const auto& c : target->Components()) {
    if (c->IsDestroyed() || c->TypeName() != b.component) continue;
    r.component = c.get();
    r.type = Registry::Get().FindComponent(b.component);
    break;
  }
  if (!r.component) {
    r.problem = "'" + target->name + "' has no component " + b.component;
  } else if (!r.type || !HasMethod(*r.type, b.method)) {
    r.problem = b.component + " has no operation named '" + b.method + "'";
  }
  return r;
}

}  // namespace

std::string CheckBinding(const MethodBinding& b) {
  if (b.component == "SceneObject") {
    if (!b.target) return "its target object is missing";
    return b.method == "SetActive" ? "" : "a SceneObject's only operation is SetActive";
  }
  return Resolve(b).problem;
}

bool CallBinding(const MethodBinding& b, const std::string& from, const float* value) {
  if (b.component == "SceneObject" && b.method == "SetActive" && b.target) {
    b.target->SetActive(b.boolValue);
    return true;
  }
  Resolved r = b.component == "SceneObject" ? Resolved{nullptr, nullptr, CheckBinding(b)} : Resolve(b);
  if (!r.problem.empty()) {
    log::Error(Str(from, ": cannot call ", b.component, ".", b.method, ": ", r.problem));
    return false;
  }
  const TypeInfo& t = *r.type;
  auto withNumber = t.floatMethods.find(b.method);
  auto plain = t.methods.find(b.method);
  if (withNumber != t.floatMethods.end() && (value || plain == t.methods.end())) {
    withNumber->second(*r.component, value ? *value : b.floatValue);
  } else if (plain != t.methods.end()) {
    plain->second(*r.component);
  } else if (auto withIndex = t.intMethods.find(b.method); withIndex != t.intMethods.end()) {
    withIndex->second(*r.component, b.intValue);
  } else {
    t.boolMethods.at(b.method)(*r.component, b.boolValue);
  }
  return true;
}

void MethodBinding::Describe(TypeBuilder<MethodBinding>& t) {
  QUORVEL_FIELDS(t, target, component, method, floatValue, boolValue, intValue);
}

}  // namespace platform
