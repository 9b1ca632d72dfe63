// Hit-testing and routing touches to widgets.
#include "platform/ui/UiPointer.h"

#include <algorithm>

#include "platform/core/StableSort.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace platform::ui {
namespace {

// The lists a routing fills, kept from one frame to the next so steady frames allocate nothing.
struct RoutingLists {
  std::vector<Handle<Selectable>> widgets;
  std::vector<Selectable*> found;
  std::vector<Canvas*> canvases;
  std::vector<UiElement*> elements;
  std::vector<UiElement*> order;
  std::vector<Touch> touches;
};
RoutingLists gKeptLists;

void InDrawOrder(World& world, std::vector<Canvas*>& canvases) {
  world.FindAllActive(canvases);
  std::erase_if(canvases, [](Canvas* c) { return !c->enabled(); });
  StableSortShort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
}

// Every element of every canvas, topmost first.
void TopmostFirst(World& world, RoutingLists& lists) {
  lists.order.clear();
  InDrawOrder(world, lists.canvases);
  for (Canvas* c : lists.canvases) {
    c->Elements(lists.elements);
    lists.order.insert(lists.order.end(), lists.elements.begin(), lists.elements.end());
  }
  std::reverse(lists.order.begin(), lists.order.end());
}

std::vector<UiElement*> TopmostFirst(World& world) {
  RoutingLists lists;
  TopmostFirst(world, lists);
  return std::move(lists.order);
}

Selectable* OwnerAt(const std::vector<UiElement*>& topmostFirst, Vec2 p) {
  for (UiElement* e : topmostFirst) {
    if (e->Catches(p)) return OwnerOf(e);
  }
  return nullptr;
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(World& world) {
  std::vector<Canvas*> canvases;
  InDrawOrder(world, canvases);
  return canvases;
}

void CanvasesInDrawOrder(World& world, std::vector<Canvas*>& out) { InDrawOrder(world, out); }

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
    if (Selectable* s = o->FirstComponent<Selectable>([](const Selectable& c) { return c.enabled(); })) return s;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void RoutePointers(World& world, Input& input) {
  // Taken for this call: a routing started by what a click does gets lists of its own.
  RoutingLists lists = std::move(gKeptLists);
  struct GiveBack {
    RoutingLists& lists;
    ~GiveBack() {
      lists.widgets.clear();  // no handle outlives the call
      gKeptLists = std::move(lists);
    }
  } giveBack{lists};
  auto& widgets = lists.widgets;
  const auto& order = lists.order;
  // Read again after every press and release: what a click does may change the tree. Only a
  // touch or the mouse looks widgets up by position: without them the order is not needed.
  auto refresh = [&] {
    widgets.clear();
    world.FindAllActive(lists.found);
    for (Selectable* s : lists.found) widgets.emplace_back(s);
    lists.order.clear();
    if (!input.Touches().empty() || input.MousePresent()) TopmostFirst(world, lists);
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

  lists.touches.assign(input.Touches().begin(), input.Touches().end());
  for (const Touch& t : lists.touches) {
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
