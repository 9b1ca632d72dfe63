// The parts of a user-interface object that draw or take touches. Every element lives on an
// object with a UiRect (added when missing). Graphics (panels, images, text) add a colour, a
// tint that buttons use for their pressed and hover looks, and an alpha fade.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"

namespace platform {

class UiRect;

struct UiDrawContext {
  DrawList2D& list;
  float depth = 0;  // from the canvas's sort order
  float scale = 1;  // window pixels per canvas unit
};

class UiElement : public Component {
 public:
  // Whether touches landing on it stop here (and go to the widget it belongs to).
  bool raycastTarget = true;

  // The object's rectangle; nullptr only before the element was first enabled.
  UiRect* GetRect() const;
  // Whether a touch at this window point lands on this element.
  virtual bool Catches(Vec2 point) const;

  // Before any element of the canvas draws: widgets bring their looks up to date.
  virtual void PrepareDraw() {}
  virtual void Draw(UiDrawContext&) {}

  void Awake() override;
};

class UiGraphic : public UiElement {
 public:
  Color color{1, 1, 1, 1};

  // Fades this graphic's alpha to `alpha` over `duration` seconds of scaled time, or of real
  // time with ignoreTimeScale; a new call replaces a running fade, starting from where it is.
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  float FadeAlpha() const { return fadeAlpha_; }
  bool Fading() const { return fadeDuration_ > 0; }

  // A multiplier over the colour that selectable widgets set (pressed, hovered, disabled).
  void SetTint(Color tint) { tint_ = tint; }
  Color Tint() const { return tint_; }
  // Colour x tint, with alpha x fade: what is drawn.
  Color DrawColor() const;

  void Update() override;

 private:
  Color tint_{1, 1, 1, 1};
  float fadeAlpha_ = 1;
  float fadeFrom_ = 1;
  float fadeTo_ = 1;
  float fadeElapsed_ = 0;
  float fadeDuration_ = 0;
  bool fadeRealTime_ = false;
};

}  // namespace platform
