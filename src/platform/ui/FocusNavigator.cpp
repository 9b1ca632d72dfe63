// Moving a focus between the controls of the topmost focus group, pressing it, and framing it.
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/RenderService.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

// The finger number of presses made by keys; no touch source hands it out.
constexpr int kKeyFinger = 1 << 30;
// How much a sideways step weighs against one straight ahead when choosing the next control.
constexpr float kSidewaysWeight = 2;
// A slider moves this share of its range per key press.
constexpr float kSliderStep = 0.1f;

Vec2 Centre(const Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

Rect ScreenRectOf(const Selectable& s) {
  const UiRect* r = s.GetRect();
  return r ? r->ScreenRect() : Rect{};
}

bool OnScreen(const Rect& r) {
  const auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  return r.width > 0 && r.height > 0 && r.x < w && r.y < h && r.x + r.width > 0 && r.y + r.height > 0;
}

std::string PathOf(const SceneObject& o) {
  std::string path = o.name;
  for (const SceneObject* p = o.Parent(); p; p = p->Parent()) path = p->name + "/" + path;
  return path;
}

// The control an object belongs to: the nearest enabled selectable at or above it.
Selectable* ControlOf(SceneObject* o) {
  for (; o; o = o->Parent()) {
    if (Selectable* s = o->FirstComponent<Selectable>([](const Selectable& c) { return c.enabled(); })) return s;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

void Press(Selectable& s) {
  Touch touch;
  touch.fingerId = kKeyFinger;
  touch.position = Centre(ScreenRectOf(s));
  touch.phase = TouchPhase::Began;
  s.PointerDown(touch);
  touch.phase = TouchPhase::Ended;
  s.PointerUp(touch, true);
}

void AddBar(DrawList2D& list, Rect r, Color c, float depth) {
  list.Add(Quad2D{.rect = r, .color = c, .layer = Layer2D::Canvas, .depth = depth});
}

// A rectangular outline `thickness` wide whose inner edge lies `outset` outside `r`.
void AddOutline(DrawList2D& list, Rect r, float outset, float thickness, Color c, float depth) {
  Rect o{r.x - outset - thickness, r.y - outset - thickness, r.width + 2 * (outset + thickness),
         r.height + 2 * (outset + thickness)};
  AddBar(list, {o.x, o.y, o.width, thickness}, c, depth);
  AddBar(list, {o.x, o.y + o.height - thickness, o.width, thickness}, c, depth);
  AddBar(list, {o.x, o.y + thickness, thickness, o.height - 2 * thickness}, c, depth);
  AddBar(list, {o.x + o.width - thickness, o.y + thickness, thickness, o.height - 2 * thickness}, c, depth);
}

}  // namespace

bool FocusNavigator::FrameShown() const { return frameWanted_ && group_ && group_->moveFocus && focus_; }

void FocusNavigator::OnSceneUnloading(World&) {
  group_ = {};
  focus_ = {};
  remembered_.clear();
}

FocusGroup* FocusNavigator::TopmostGroup(World& world) {
  FocusGroup* top = nullptr;
  ui::CanvasesInDrawOrder(world, canvases_);
  for (Canvas* c : canvases_) {
    c->Elements(elements_);
    for (UiElement* e : elements_) {
      auto* g = SceneObject::As<FocusGroup>(e);
      if (g && g->GetRect() && OnScreen(g->GetRect()->ScreenRect())) top = g;
    }
  }
  return top;
}

void FocusNavigator::GatherHitOrder() {
  topmostFirst_.clear();
  for (Canvas* c : canvases_) {
    c->Elements(elements_);
    topmostFirst_.insert(topmostFirst_.end(), elements_.begin(), elements_.end());
  }
  std::reverse(topmostFirst_.begin(), topmostFirst_.end());
}

bool FocusNavigator::Reachable(const Selectable& s) const {
  if (!s.IsInteractable() || !s.object().ActiveInHierarchy()) return false;
  const Rect r = ScreenRectOf(s);
  const Vec2 c = Centre(r);
  const Rect window{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  if (r.width <= 0 || r.height <= 0 || !window.Contains(c)) return false;
  if (input_ && input_->Covered(c)) return false;  // under an ad, say
  for (UiElement* e : topmostFirst_) {
    if (e->Catches(c)) return ui::OwnerOf(e) == &s;
  }
  return false;
}

void FocusNavigator::GatherControls(FocusGroup& group) {
  controls_.clear();
  group.object().GetComponentsInChildren(found_);
  for (Selectable* s : found_) {
    if (Reachable(*s)) controls_.push_back(s);
  }
  controlsGathered_ = true;
}

bool FocusNavigator::AmongControls(const Selectable& s, const FocusGroup& group) const {
  // GatherControls finds the selectables on active objects of the group's tree, and keeps the
  // reachable ones; a reachable one is on an active object, so its ancestors are active too.
  return s.transform().IsChildOf(group.transform()) && Reachable(s);
}

Selectable* FocusNavigator::FirstFocus(FocusGroup& group) const {
  for (const Handle<SceneObject>& o : group.firstFocus) {
    if (!o || !o->ActiveInHierarchy()) continue;
    Selectable* s = ControlOf(o.Get());
    if (s && std::find(controls_.begin(), controls_.end(), s) != controls_.end()) return s;
  }
  return controls_.empty() ? nullptr : controls_.front();
}

Selectable* FocusNavigator::Nearest(Vec2 direction) const {
  if (!focus_) return nullptr;
  const Vec2 from = Centre(ScreenRectOf(*focus_));
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* s : controls_) {
    if (s == focus_.Get()) continue;
    const Vec2 d = Centre(ScreenRectOf(*s)) - from;
    const float ahead = glm::dot(d, direction);
    if (ahead < 1) continue;  // not in that direction
    const float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
    const float score = ahead + kSidewaysWeight * sideways;
    if (!best || score < bestScore) {
      best = s;
      bestScore = score;
    }
  }
  return best;
}

void FocusNavigator::SetFocus(Selectable* s) {
  if (s == focus_.Get()) return;
  focus_ = s ? Handle<Selectable>(s) : Handle<Selectable>();
  if (s) log::Info(Str("Focus: ", PathOf(s->object())));
}

void FocusNavigator::SwitchGroup(FocusGroup* group) {
  if (group_ && group_->object().ActiveInHierarchy() && focus_) remembered_.emplace_back(group_, focus_);
  group_ = group ? Handle<FocusGroup>(group) : Handle<FocusGroup>();
  focus_ = {};
  auto kept =
      std::find_if(remembered_.begin(), remembered_.end(), [group](const auto& r) { return r.first.Get() == group; });
  if (kept != remembered_.end()) {
    focus_ = kept->second;
    remembered_.erase(kept);
  }
}

void FocusNavigator::BeginFrame(World& world) {
  Input* input = input_ = world.GetService<Input>();
  if (!input) return;
  FollowInput(world, *input);
  stickWas_ = input->PadStick();
}

void FocusNavigator::FollowInput(World& world, Input& input) {
  for (const Touch& t : input.Touches()) {
    if (t.phase == TouchPhase::Began) frameWanted_ = false;
  }
  FocusGroup* top = TopmostGroup(world);
  std::erase_if(remembered_, [](const auto& r) { return !r.first || !r.first->object().ActiveInHierarchy(); });
  if (top != group_.Get()) SwitchGroup(top);
  if (!top) return;
  controls_.clear();
  controlsGathered_ = false;
  // The hit test is needed only where keys can land: a menu, or the back key in flight.
  const bool backAsked = input.GetKeyDown(Key::Escape) || input.GetPadButtonDown(PadButton::B);
  if (top->moveFocus || backAsked) GatherHitOrder();
  // The controls are gathered only when the focus must be placed or moved: most frames keep it.
  if (top->moveFocus && (!focus_ || !AmongControls(*focus_, *top))) {
    GatherControls(*top);
    focus_ = {};
    SetFocus(FirstFocus(*top));
  }
  Navigate(input);
}

void FocusNavigator::Navigate(Input& input) {
  FocusGroup& group = *group_;
  if (input.GetKeyDown(Key::Escape) || input.GetPadButtonDown(PadButton::B)) {
    Selectable* back = group.backButton ? ControlOf(group.backButton.Get()) : nullptr;
    if (back && Reachable(*back)) {
      input.TakeKeyDown(Key::Escape);
      input.TakePadButtonDown(PadButton::B);
      Press(*back);
      return;
    }
  }
  if (!group.moveFocus) return;

  Vec2 direction(0, 0);  // window pixels: y grows downwards
  if (input.GetKeyDown(Key::Up) || input.GetPadButtonDown(PadButton::Up)) direction = {0, -1};
  if (input.GetKeyDown(Key::Down) || input.GetPadButtonDown(PadButton::Down)) direction = {0, 1};
  if (input.GetKeyDown(Key::Left) || input.GetPadButtonDown(PadButton::Left)) direction = {-1, 0};
  if (input.GetKeyDown(Key::Right) || input.GetPadButtonDown(PadButton::Right)) direction = {1, 0};
  // A stick pushed past half its travel counts once, as a d-pad press does.
  const Vec2 stick = input.PadStick();
  auto pushed = [](float now, float was) { return std::fabs(now) > 0.5f && std::fabs(was) <= 0.5f; };
  if (pushed(stick.x, stickWas_.x)) direction = {std::copysign(1.0f, stick.x), 0};
  if (pushed(stick.y, stickWas_.y)) direction = {0, -std::copysign(1.0f, stick.y)};
  auto* slider = dynamic_cast<Slider*>(focus_.Get());
  if (direction != Vec2(0, 0)) {
    frameWanted_ = true;
    if (slider && direction.x != 0) {
      float step = (slider->maxValue - slider->minValue) * kSliderStep;
      if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
      slider->SetValue(slider->Value() + direction.x * step);
    } else {
      if (!controlsGathered_) GatherControls(group);
      if (Selectable* next = Nearest(direction)) SetFocus(next);
    }
  }

  // Alt+Enter is the window's (fullscreen), not a press.
  const bool alt = input.GetKey(Key::LeftAlt) || input.GetKey(Key::RightAlt);
  const bool confirm = (input.GetKeyDown(Key::Enter) && !alt) || input.GetPadButtonDown(PadButton::A);
  if (confirm && focus_ && !slider) {
    frameWanted_ = true;
    input.TakeKeyDown(Key::Enter);
    input.TakePadButtonDown(PadButton::A);
    Press(*focus_);
  }
}

void FocusNavigator::Render(World& world) {
  // As the canvases do: no quads for a renderer that draws nothing.
  const auto* renderer = world.GetService<RenderService>();
  if (renderer && !renderer->Drawing()) return;
  if (!FrameShown() || !focus_->IsInteractable()) return;
  const Canvas* canvas = focus_->object().GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->Scale() : 1.0f;
  // Just over the focused control's canvas, under any canvas sorted above it.
  const float depth = -static_cast<float>(canvas ? canvas->sortOrder : 0) - 0.5f;
  const float pulse = 0.85f + 0.15f * std::sin(static_cast<float>(world.time().unscaledTime) * 5.0f);
  const Rect r = ScreenRectOf(*focus_);
  DrawList2D& list = DrawList2D::Current();
  // A soft neon glow with a bright line inside it, clear of the control's own edge.
  AddOutline(list, r, 8 * scale, 26 * scale, Color{0.3f, 0.94f, 1.0f, 0.3f * pulse}, depth);
  AddOutline(list, r, 14 * scale, 10 * scale, Color{0.85f, 1.0f, 1.0f, pulse}, depth);
}

}  // namespace platform
