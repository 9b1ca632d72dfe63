// Widgets assembled in code.
#include "platform/ui/UiFactory.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace platform::ui {

Canvas* MakeCanvas(World& world, const std::string& name, int sortOrder) {
  SceneObject* o = world.CreateObject(name);
  o->AddComponent<UiRect>()->Stretch();
  Canvas* c = o->AddComponent<Canvas>();
  c->sortOrder = sortOrder;
  return c;
}

UiRect* MakeRect(World& world, const std::string& name, Transform* parent, Vec2 position, Vec2 size, Vec2 anchor) {
  SceneObject* o = world.CreateObject(name, parent);
  // The rectangle goes on before any graphic: UiElement::Awake adds a UiRect only when there is
  // none, so the element uses the one placed here.
  UiRect* r = o->AddComponent<UiRect>();
  r->Place(anchor, position, size);
  return r;
}

Text* MakeText(World& world, const std::string& name, Transform* parent, Vec2 position, Vec2 size,
               const std::string& text, float fontSize) {
  UiRect* r = MakeRect(world, name, parent, position, size);
  Text* t = r->object().AddComponent<Text>();
  // No textKey is set, so this text stays the same through a change of language until SetTextKey
  // is called.
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

Button* MakeButton(World& world, const std::string& name, Transform* parent, Vec2 position, Vec2 size,
                   const std::string& label) {
  UiRect* r = MakeRect(world, name, parent, position, size);
  UiImage* image = r->object().AddComponent<UiImage>();
  image->sprite = Sprites::Get("roundedRect");
  Button* b = r->object().AddComponent<Button>();
  // An empty label makes no child object at all, so code that looks for "Label" must allow for its
  // absence.
  if (!label.empty()) {
    // The font size follows the button's height: 100 units high gives 45. The zero size is a
    // placeholder, as Stretch then fits the label to the button. Text turns raycastTarget off in
    // its constructor, so the label doesn't catch touches meant for the button.
    Text* t = MakeText(world, "Label", &r->transform(), {0, 0}, {0, 0}, label, size.y * 0.45f);
    t->GetRect()->Stretch();
    t->color = Color{0.1f, 0.1f, 0.1f, 1};
  }
  return b;
}

Slider* MakeSlider(World& world, const std::string& name, Transform* parent, Vec2 position, Vec2 size) {
  UiRect* r = MakeRect(world, name, parent, position, size);
  UiImage* track = r->object().AddComponent<UiImage>();
  track->sprite = Sprites::Get("pill");
  track->color = Color{0.25f, 0.25f, 0.3f, 1};
  Slider* s = r->object().AddComponent<Slider>();

  // Fill and handle each get an area of their own because they need different widths: the fill's
  // area spans the whole track, the handle's is shorter.
  UiRect* fillArea = MakeRect(world, "FillArea", &r->transform(), {0, 0}, {0, 0});
  fillArea->Stretch();
  UiRect* fill = MakeRect(world, "Fill", &fillArea->transform(), {0, 0}, {0, 0});
  fill->Stretch();
  UiImage* fillImage = fill->object().AddComponent<UiImage>();
  fillImage->sprite = Sprites::Get("pill");
  fillImage->color = Color{0.2f, 0.6f, 1.0f, 1};
  // Catches returns false for the fill, so a touch on it can reach what lies beneath.
  fillImage->raycastTarget = false;

  // The handle's centre travels the track's length, less half a handle at either end.
  UiRect* slideArea = MakeRect(world, "HandleSlideArea", &r->transform(), {0, 0}, {0, 0});
  slideArea->Stretch();
  // The width taken off is the track's height: a track of 200 by 20 leaves 180 for the handle's
  // travel. The handle is 1.4 times that height, here 28 square, so it stands taller than the
  // track.
  slideArea->SetSizeDelta(Vec2(-size.y, 0));
  UiRect* handle = MakeRect(world, "Handle", &slideArea->transform(), {0, 0}, {size.y * 1.4f, size.y * 1.4f});
  // Replaces MakeRect's default centre anchor with the middle of the slide area's left edge. Both
  // anchors are the same point, so the handle keeps its own size.
  handle->SetAnchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  UiImage* knob = handle->object().AddComponent<UiImage>();
  knob->sprite = Sprites::Get("circle");

  s->fillRect = fill;
  s->handleRect = handle;
  // Comes after both rectangles are assigned, so the slider already has them when its present
  // value is set again.
  s->SetValueWithoutNotify(s->Value());
  return s;
}

}  // namespace platform::ui
