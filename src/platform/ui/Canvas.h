// The root of a user interface: lays its children out in canvas units of a portrait reference
// resolution scaled to the window, and each frame draws its widgets into the 2D list in
// hierarchy order (parents under children, later siblings on top). Canvases with a higher
// sort order draw over, and take touches before, those with a lower one.
//
// The scale follows the window's width (matchWidthOrHeight 0), its height (1) or a blend in
// between, taken logarithmically so a blend of 0.5 treats a wider and a taller window alike.
// With fit, the design frame is fitted whole inside the window's safe area instead (the
// tighter of width and height sets the scale), and the canvas's children lay out in that
// frame: the reference width, centred, and the safe area's whole height. So a portrait screen
// keeps its shape on a wide desktop window, letterboxed, and on a tall phone its top and bottom
// rows move apart rather than off the screen. A child rectangle marked bleed lays out against
// the whole window instead (backdrops, full-screen touch catchers). The layout fields change
// through setters, so every rectangle below hears of it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Draw2D.h"

namespace platform {

class UiElement;

class Canvas final : public Component {
 public:
  int sortOrder = 0;

  Vec2 ReferenceResolution() const { return referenceResolution; }
  void SetReferenceResolution(Vec2 r);
  float MatchWidthOrHeight() const { return matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float m);
  bool Fit() const { return fit; }
  void SetFit(bool f);

  // Window pixels per canvas unit.
  float Scale() const;
  // The whole window in canvas units.
  Vec2 Size() const;
  // Where the children lay out, in canvas units from the window's bottom-left corner, y up
  // (x, y: the frame's bottom-left corner): the design frame with fit, else the whole window.
  Rect Frame() const;

  // This canvas's widgets in drawing order (nested canvases draw themselves).
  std::vector<UiElement*> Elements() const;
  // The same into `out` (emptied first), for callers that ask every frame.
  void Elements(std::vector<UiElement*>& out) const;
  // Adds this frame's quads to the list; called by LateUpdate.
  void Draw(DrawList2D& list) const;

  void Awake() override;
  void LateUpdate() override;

  static void Describe(TypeBuilder<Canvas>& t);

 private:
  // Without a list the widgets only prepare their looks.
  void Draw(DrawList2D* list) const;
  float WorkOutScale() const;

  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  bool fit = false;
  // The scale for the screen and layout generation it was worked out for.
  mutable float scale_ = 1;
  mutable uint64_t scaleScreen_ = 0, scaleGeneration_ = 0;
  mutable std::vector<UiElement*> drawn_;  // reused by every frame's drawing
  // Every element under the canvas, switched on or not, gathered again only when the tree or
  // the World's components changed since.
  mutable std::vector<UiElement*> gathered_;
  mutable uint64_t gatheredTree_ = 0, gatheredComponents_ = 0;
  mutable bool gatheredValid_ = false;
};

}  // namespace platform
