// Walking a canvas's objects in drawing order and drawing them.
#include "platform/ui/Canvas.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/render/RenderService.h"
#include "platform/ui/UiElement.h"

namespace platform {
namespace {

void Collect(SceneObject& o, const Canvas& root, std::vector<UiElement*>& out) {
  if (!o.ActiveSelf() || o.IsBeingDestroyed()) return;
  if (&o != &root.object() && o.GetComponent<Canvas>()) return;
  for (const auto& c : o.Components()) {
    if (auto* e = dynamic_cast<UiElement*>(c.get())) out.push_back(e);
  }
  for (Transform* child : o.transform().Children()) Collect(child->Object(), root, out);
}

}  // namespace

std::vector<UiElement*> Canvas::Elements() const {
  std::vector<UiElement*> out;
  Elements(out);
  return out;
}

void Canvas::Elements(std::vector<UiElement*>& out) const {
  out.clear();
  if (!object().ActiveInHierarchy()) return;
  const uint64_t tree = SceneObject::TreeEpoch(), components = world().ComponentsVersion();
  if (!gatheredValid_ || tree != gatheredTree_ || components != gatheredComponents_) {
    gathered_.clear();
    Collect(object(), *this, gathered_);
    gatheredTree_ = tree;
    gatheredComponents_ = components;
    gatheredValid_ = true;
  }
  for (UiElement* e : gathered_) {
    if (e->enabled() && !e->IsDestroyed()) out.push_back(e);
  }
}

void Canvas::Draw(DrawList2D& list) const { Draw(&list); }

void Canvas::Draw(DrawList2D* list) const {
  // Taken out while drawing, so a draw of this canvas from inside cannot change the list walked.
  std::vector<UiElement*> elements = std::move(drawn_);
  Elements(elements);
  for (UiElement* e : elements) e->PrepareDraw();
  if (list) {
    UiDrawContext ctx{*list, -static_cast<float>(sortOrder), Scale()};
    for (UiElement* e : elements) e->Draw(ctx);
  }
  drawn_ = std::move(elements);
}

void Canvas::LateUpdate() {
  // With a renderer that draws nothing the quads would only be thrown away; the widgets still
  // bring their looks up to date, as game code and tests read them.
  const auto* renderer = world().GetService<RenderService>();
  Draw(renderer && !renderer->Drawing() ? nullptr : &DrawList2D::Current());
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  QUORVEL_FIELDS(t, referenceResolution, matchWidthOrHeight, fit, sortOrder);
}

}  // namespace platform
