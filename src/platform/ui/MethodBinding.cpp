// Checking scene-file bindings as they load and calling them through the registry.
#include "platform/ui/MethodBinding.h"

#include <optional>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace platform {
namespace {

// A reserved component name meaning the target object itself; it is compared before any registry
// lookup.
constexpr const char* kObjectItself = "SceneObject";

// The first live component of the binding's type on its target, or nullptr.
Component* ComponentOf(SceneObject& target, const std::string& type) {
  for (const auto& c : target.Components()) {
    if (!c->IsDestroyed() && c->TypeName() == type) return c.get();
  }
  return nullptr;
}

struct Fault {
  const char* field;  // of the binding
  std::string problem;
};

// What is wrong with the binding now, if anything.
std::optional<Fault> FaultOf(const MethodBinding& b) {
  // The order matters: each test relies on the ones before it, and the first fault found is the
  // one reported.
  SceneObject* target = b.target.Get();
  if (!target) return Fault{"target", "its target object is missing"};
  if (b.component == kObjectItself) {
    if (b.method == "SetActive") return std::nullopt;
    return Fault{"method", "a SceneObject's only operation is SetActive, not '" + b.method + "'"};
  }
  const TypeInfo* type = Registry::Get().FindComponent(b.component);
  if (!type) return Fault{"component", "unknown component type '" + b.component + "'"};
  if (!type->HasOperation(b.method)) return Fault{"method", b.component + " has no operation named '" + b.method + "'"};
  // Tested ahead of the plain missing-component case so the message can tell a component not yet
  // created from one that is absent.
  if (!ComponentOf(*target, b.component) && target->TemplatePending()) {
    return Fault{"component", "'" + target->name + "' gets its components from its template only when first activated"};
  }
  if (!ComponentOf(*target, b.component))
    return Fault{"component", "'" + target->name + "' has no component " + b.component};
  return std::nullopt;
}

}  // namespace

// Appends the faulty field to the path already in the context: "onClick" with a bad method becomes
// "onClick.method".
void MethodBinding::CheckLoaded(const MethodBinding& b, LoadContext& ctx) {
  if (std::optional<Fault> fault = FaultOf(b)) {
    ctx.fieldName = ctx.fieldName.empty() ? fault->field : ctx.fieldName + "." + fault->field;
    ctx.Fail(fault->problem);
  }
}

// Checks again at call time, because the target or its component may have gone since loading. The
// dereferences below depend on that check.
bool CallBinding(const MethodBinding& b, const std::string& from, const float* value) {
  if (std::optional<Fault> fault = FaultOf(b)) {
    log::Error(Str(from, ": cannot call ", b.component, ".", b.method, ": ", fault->problem));
    return false;
  }
  if (b.component == kObjectItself) {
    b.target->SetActive(b.boolValue);
    return true;
  }
  Component& component = *ComponentOf(*b.target, b.component);
  const TypeInfo& t = *Registry::Get().FindComponent(b.component);
  auto withNumber = t.floatMethods.find(b.method);
  auto plain = t.methods.find(b.method);
  // A name may be in both tables: the number version wins when the caller passes a value, the
  // plain one otherwise. With only a number version and no value, the binding's own floatValue is
  // used. Plain, int and bool methods ignore a passed value.
  if (withNumber != t.floatMethods.end() && (value || plain == t.methods.end())) {
    withNumber->second(component, value ? *value : b.floatValue);
  } else if (plain != t.methods.end()) {
    plain->second(component);
  } else if (auto withIndex = t.intMethods.find(b.method); withIndex != t.intMethods.end()) {
    withIndex->second(component, b.intValue);
  } else {
    // at() throws for an absent name, so this last branch relies on HasOperation having accepted
    // only names found in one of the four tables.
    t.boolMethods.at(b.method)(component, b.boolValue);
  }
  return true;
}

void CallBindings(const std::vector<MethodBinding>& bindings, const std::string& from, const float* value) {
  // A called method may change the very list it was called from, which would invalidate the
  // iteration; the copy also keeps this round's calls fixed. A binding that fails is logged and
  // the rest still run.
  const std::vector<MethodBinding> copy = bindings;
  for (const MethodBinding& b : copy) CallBinding(b, from, value);
}

void MethodBinding::Describe(TypeBuilder<MethodBinding>& t) {
  QUORVEL_FIELDS(t, target, component, method, floatValue, boolValue, intValue);
  t.CheckAfterLoad(&MethodBinding::CheckLoaded);
}

}  // namespace platform
