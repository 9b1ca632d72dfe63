// Hit-testing and routing touches to widgets.
#include "platform/ui/UiPointer.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace platform::ui {
namespace {

// Every element of every canvas, topmost first.
std::vector<UiElement*> TopmostFirst(World& world) {
  std::vector<UiElement*> all;
  for (Canvas* c : CanvasesInDrawOrder(world)) {
    std::vector<UiElement*> e = c->Elements();
    all.insert(all.end(), e.begin(), e.end());
  }
  std::reverse(all.begin(), all.end());
  return all;
}

Selectable* OwnerAt(const std::vector<UiElement*>& topmostFirst, Vec2 p) {
  for (UiElement* e : topmostFirst) {
    if (e->Catches(p)) return OwnerOf(e);
  }
  return nullptr;
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
  std::vector<Canvas*> canvases = world.FindAllActive<Canvas>();
  std::erase_if(canvases, [](Canvas* c) { return !c->enabled(); });
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

UiElement* ElementAt(World& world, Vec2 point) {
  for (UiElement* e : TopmostFirst(world)) {
    if (e->Catches(point)) return e;
  }
  return nullptr;
}

bool IsOverUi(World& world, Vec2 point) { return ElementAt(world, point) != nullptr; }

Selectable* OwnerOf(UiElement* element) {
  if (!element) return nullptr;
  for (SceneObject* o = &element->object(); o; o = o->Parent()) {
    for (Selectable* s : o->GetComponents<Selectable>()) {
      if (s->enabled()) return s;
    }
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void RoutePointers(World& world, Input& input) {
  std::vector<Handle<Selectable>> widgets;
  std::vector<UiElement*> order;
  // Read again after every press and release: what a click does may change the tree.
  auto refresh = [&] {
    widgets.clear();
    for (Selectable* s : world.FindAllActive<Selectable>()) widgets.emplace_back(s);
    order = TopmostFirst(world);
  };
  refresh();
  if (widgets.empty()) return;

  auto pressedBy = [&widgets](int finger) -> Selectable* {
    for (const Handle<Selectable>& s : widgets) {
      if (s && s->PressFinger() == finger) return s.Get();
    }
    return nullptr;
  };
  // A press whose finger vanished without an end (input replaced, say) is let go.
  for (const Handle<Selectable>& s : widgets) {
    if (!s->IsPressed()) continue;
    bool present = std::any_of(input.Touches().begin(), input.Touches().end(),
                               [&s](const Touch& t) { return t.fingerId == s->PressFinger(); });
    if (!present) s->PointerCancel();
  }

  const std::vector<Touch> touches = input.Touches();
  for (const Touch& t : touches) {
    switch (t.phase) {
      case TouchPhase::Began:
        if (Selectable* s = OwnerAt(order, t.position); s && s->IsInteractable() && !s->IsPressed()) {
          s->PointerDown(t);
          refresh();
        }
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (Selectable* s = pressedBy(t.fingerId)) s->PointerMove(t, OwnerAt(order, t.position) == s);
        break;
      case TouchPhase::Ended:
        if (Selectable* s = pressedBy(t.fingerId)) {
          s->PointerUp(t, OwnerAt(order, t.position) == s);
          refresh();
        }
        break;
      case TouchPhase::Canceled:
        if (Selectable* s = pressedBy(t.fingerId)) s->PointerCancel();
        break;
    }
  }

  Selectable* hovered = input.MousePresent() ? OwnerAt(order, input.MousePosition()) : nullptr;
  for (const Handle<Selectable>& s : widgets) {
    if (s) s->SetHovered(s.Get() == hovered);
  }
}

std::optional<Rect> LocateWidget(World& world, const std::string& nameOrPath) {
  if (SceneObject* o = world.Find(nameOrPath)) {
    if (const UiRect* r = o->GetComponent<UiRect>()) return r->ScreenRect();
  }
  // The first object by that name may be a 3D one; a widget of the same name still counts.
  if (nameOrPath.find('/') == std::string::npos) {
    for (UiRect* r : world.FindAllActive<UiRect>()) {
      if (r->object().name == nameOrPath) return r->ScreenRect();
    }
  }
  return std::nullopt;
}

}  // namespace platform::ui
