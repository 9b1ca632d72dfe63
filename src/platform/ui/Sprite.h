// Sprites for the user interface: images drawn by our own code (rounded rectangles, circles,
// stars, icons), kept by name so scene files can say "sprite": "roundedRect". A sprite with a
// border is drawn in nine pieces so its corners keep their shape at any size.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/render/Image.h"

namespace platform {

struct Sprite {
  std::string name;
  ImageRef image;
  // Left, bottom, right, top edge widths in texels that must not stretch (0: stretch it all).
  Vec4 border{0, 0, 0, 0};
  bool Sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};
using SpriteRef = std::shared_ptr<const Sprite>;

class Sprites {
 public:
  // The sprite of this name, drawn on first use; nullptr when there is none. A name ending in
  // ".png" is a picture file under the asset folder.
  static SpriteRef Get(const std::string& name);
  // Adds (or replaces) a sprite made elsewhere, such as a ship silhouette.
  static void Add(SpriteRef sprite);
  // Every name Get knows, built-in ones included.
  static std::vector<std::string> Names();
};

// Scene files name sprites: "sprite": "circle"; null for none.
template <>
struct Codec<SpriteRef> {
  static constexpr const char* kind = "sprite";
  static constexpr bool reusable = true;  // one shared, unchanging asset per name
  static void Read(SpriteRef& v, const Json& j, LoadContext& ctx);
  static Json Write(const SpriteRef& v, SaveContext&) { return v ? Json(v->name) : Json(); }
};

}  // namespace platform
