// The built-in sprite library. Every shape is a signed distance in texels turned into an
// anti-aliased white mask, so a sprite takes any colour from the widget that draws it.
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/render/ImageFile.h"
#include "platform/ui/Sprite.h"

namespace platform {
namespace {

using Shape = std::function<float(Vec2)>;  // signed distance in units of half the sprite size; < 0 inside

// Distance to a rounded box centred on the origin; half includes the rounding. The length term
// measures outside the box and the min term inside it. For p (1, 0), half (0.5, 0.5) and radius
// 0.1, q is (0.6, -0.4) and the result 0.6 + 0 - 0.1 = 0.5.
float Box(Vec2 p, Vec2 half, float radius) {
  Vec2 q = glm::abs(p) - half + Vec2(radius);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float halfThickness) {
  Vec2 pa = p - a, ba = b - a;
  // h is how far along the segment the nearest point lies, held to 0..1 so that the ends come out
  // round. The two ends must differ, or this divides zero by zero.
  float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h) - halfThickness;
}

// Takes the nearest edge for the distance and counts edge crossings for the sign, so the corners
// may run in either direction. The list must not be empty.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  // j trails i and starts at the last corner, so the closing edge is measured too.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * Clamp01(glm::dot(w, e) / glm::dot(e, e));
    d = std::min(d, glm::dot(b, b));
    // The pair of >= and < makes a corner level with the point count for one of its two edges, not
    // both. Each crossing flips the sign, and an odd number of them leaves the point inside, with
    // a negative distance.
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Image coordinates: x right, y down, -1..1 across the sprite.
SpriteRef Draw(const std::string& name, int size, const Shape& shape, float borderTexels = 0) {
  auto image = std::make_shared<Image>();
  image->Resize(size, size);
  const float texelsPerUnit = static_cast<float>(size) * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples are taken at texel centres: for size 4 they fall at -0.75, -0.25, 0.25 and 0.75,
      // symmetric about the middle.
      Vec2 p((static_cast<float>(x) + 0.5f) / texelsPerUnit - 1.0f,
             (static_cast<float>(y) + 0.5f) / texelsPerUnit - 1.0f);
      // The distance is converted to texels, and the edge fades over one of them: half a texel
      // inside gives 1, on the edge 0.5, half a texel outside 0.
      float coverage = Clamp01(0.5f - shape(p) * texelsPerUnit);
      uint8_t* px = &image->rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      // The colour is white even where nothing is covered; alpha alone carries the shape.
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->image = image;
  // One width serves all four edges. With the default of 0, Sliced() is false and the whole
  // picture stretches.
  sprite->border = Vec4(borderTexels);
  return sprite;
}

// This turns the sample point, not the shape. One turn takes (0, 0.85), low in the sprite, to
// (0.85, 0), the tip of the right arrow, so the arrow drawn points down.
Vec2 Turn(Vec2 p, int quarterTurns) {
  for (int i = 0; i < quarterTurns; ++i) p = Vec2(p.y, -p.x);
  return p;
}

float ArrowRight(Vec2 p) {
  static const std::vector<Vec2> v = {{-0.8f, -0.22f}, {0.1f, -0.22f}, {0.1f, -0.62f}, {0.85f, 0.0f},
                                      {0.1f, 0.62f},   {0.1f, 0.22f},  {-0.8f, 0.22f}};
  return Polygon(p, v);
}

// Ten corners 36 degrees apart alternate between the outer radius 0.95 and the inner 0.4. The
// first, at -90 degrees, points up because y runs down. The 0.05 shift evens out the space above
// and below: the tips then span about -0.90 to 0.82.
float Star(Vec2 p) {
  static const std::vector<Vec2> v = [] {
    std::vector<Vec2> out;
    for (int i = 0; i < 10; ++i) {
      float angle = glm::radians(-90.0f + 36.0f * static_cast<float>(i));
      float r = i % 2 == 0 ? 0.95f : 0.4f;
      out.emplace_back(r * std::cos(angle), r * std::sin(angle) + 0.05f);
    }
    return out;
  }();
  return Polygon(p, v);
}

float Lock(Vec2 p) {
  // Shapes are combined by distance: min joins them, and max with a negated distance cuts one out,
  // as the keyhole is below.
  float body = Box(p - Vec2(0, 0.32f), Vec2(0.68f, 0.52f), 0.12f);
  const Vec2 c(0, -0.22f);
  const float radius = 0.4f, half = 0.11f;
  // Only the upper half of the ring is wanted; the huge distance leaves the lower half empty.
  float arc = p.y <= c.y ? std::fabs(glm::length(p - c) - radius) - half : 1e9f;
  // The legs carry on from the ends of the arc at y -0.22 down to 0.08. The body begins at -0.20,
  // so the two overlap without a gap.
  float legs = std::min(Segment(p, c + Vec2(-radius, 0), c + Vec2(-radius, 0.3f), half),
                        Segment(p, c + Vec2(radius, 0), c + Vec2(radius, 0.3f), half));
  float shape = std::min(body, std::min(arc, legs));
  float keyhole = glm::length(p - Vec2(0, 0.28f)) - 0.12f;
  return std::max(shape, -keyhole);
}

float Speaker(Vec2 p) {
  static const std::vector<Vec2> v = {{-0.85f, -0.25f}, {-0.45f, -0.25f}, {0.0f, -0.7f},
                                      {0.0f, 0.7f},     {-0.45f, 0.25f},  {-0.85f, 0.25f}};
  return Polygon(p, v);
}

// Sound waves to the right of the speaker: arcs about its mouth.
float Waves(Vec2 p) {
  const Vec2 c(0.0f, 0.0f);
  Vec2 d = p - c;
  // Keeps a wedge of roughly 48 degrees above and below the horizontal, to the right only.
  if (d.x <= 0.0f || std::fabs(d.y) > d.x * 1.1f) return 1e9f;
  float r = glm::length(d);
  // Two arcs, each 0.16 thick: from 0.30 to 0.46 and from 0.64 to 0.80 from the centre.
  return std::min(std::fabs(r - 0.38f), std::fabs(r - 0.72f)) - 0.08f;
}

// Holds functions rather than sprites, so a shape costs nothing until Get asks for it. The key and
// the name passed to Draw must agree, because a scene file is saved with the sprite's own name and
// read back by key.
const std::map<std::string, std::function<SpriteRef()>>& Builders() {
  static const std::map<std::string, std::function<SpriteRef()>> builders = {
      {"white", [] { return Draw("white", 4, [](Vec2) { return -1.0f; }); }},
      {"roundedRect",
       [] {
         // The border has to contain the whole corner. At 48 texels per unit, the radius takes
         // 31.68 and the margin 0.96, together 32.64, hence 33. Change the size, radius or margin
         // and the border must follow.
         return Draw(
             "roundedRect", 96, [](Vec2 p) { return Box(p, Vec2(0.98f), 0.66f); }, 33);
       }},
      {"roundedRectSmall",
       [] {
         // At 24 texels per unit, 12 for the radius and 0.96 for the margin make 12.96, hence 13.
         return Draw(
             "roundedRectSmall", 48, [](Vec2 p) { return Box(p, Vec2(0.96f), 0.5f); }, 13);
       }},
      {"pill",
       [] {
         // A circle with a border of 63 on each side leaves the middle 2 of its 128 texels to
         // stretch, which gives round ends at any length.
         return Draw(
             "pill", 128, [](Vec2 p) { return glm::length(p) - 0.98f; }, 63);
       }},
      {"circle", [] { return Draw("circle", 128, [](Vec2 p) { return glm::length(p) - 0.98f; }); }},
      {"ring", [] { return Draw("ring", 128, [](Vec2 p) { return std::fabs(glm::length(p) - 0.88f) - 0.1f; }); }},
      {"star", [] { return Draw("star", 128, Star); }},
      {"lock", [] { return Draw("lock", 128, Lock); }},
      {"arrowRight", [] { return Draw("arrowRight", 128, [](Vec2 p) { return ArrowRight(p); }); }},
      {"arrowDown", [] { return Draw("arrowDown", 128, [](Vec2 p) { return ArrowRight(Turn(p, 1)); }); }},
      {"arrowLeft", [] { return Draw("arrowLeft", 128, [](Vec2 p) { return ArrowRight(Turn(p, 2)); }); }},
      {"arrowUp", [] { return Draw("arrowUp", 128, [](Vec2 p) { return ArrowRight(Turn(p, 3)); }); }},
      // The same arrows as a thin outline: the look of a step that cannot be taken.
      {"arrowRightOutline",
       [] { return Draw("arrowRightOutline", 128, [](Vec2 p) { return std::fabs(ArrowRight(p)) - 0.035f; }); }},
      {"arrowLeftOutline",
       [] { return Draw("arrowLeftOutline", 128, [](Vec2 p) { return std::fabs(ArrowRight(Turn(p, 2))) - 0.035f; }); }},
      {"crystal",
       [] {
         return Draw("crystal", 128, [](Vec2 p) {
           static const std::vector<Vec2> v = {{0.0f, -0.95f}, {0.62f, 0.0f}, {0.0f, 0.95f}, {-0.62f, 0.0f}};
           return Polygon(p, v);
         });
       }},
      {"play",
       [] {
         return Draw("play", 128, [](Vec2 p) {
           static const std::vector<Vec2> v = {{-0.55f, -0.75f}, {0.8f, 0.0f}, {-0.55f, 0.75f}};
           return Polygon(p, v);
         });
       }},
      // A film camera: a rounded body with its lens hood to the right, the sign of a video.
      {"video",
       [] {
         return Draw("video", 128, [](Vec2 p) {
           static const std::vector<Vec2> hood = {{0.3f, 0.0f}, {0.9f, -0.42f}, {0.9f, 0.42f}};
           // The hood's point at x 0.3 lies inside the body, which reaches 0.34, so the two join.
           return std::min(Box(p - Vec2(-0.22f, 0), Vec2(0.56f, 0.46f), 0.14f), Polygon(p, hood));
         });
       }},
      {"pause",
       [] {
         return Draw("pause", 128, [](Vec2 p) {
           return std::min(Box(p - Vec2(-0.36f, 0), Vec2(0.2f, 0.72f), 0.06f),
                           Box(p - Vec2(0.36f, 0), Vec2(0.2f, 0.72f), 0.06f));
         });
       }},
      {"check",
       [] {
         return Draw("check", 128, [](Vec2 p) {
           // Both strokes share the point (-0.2, 0.5), and their round ends make a smooth joint.
           return std::min(Segment(p, {-0.65f, 0.05f}, {-0.2f, 0.5f}, 0.13f),
                           Segment(p, {-0.2f, 0.5f}, {0.7f, -0.5f}, 0.13f));
         });
       }},
      {"soundOn",
       [] {
         return Draw("soundOn", 128,
                     [](Vec2 p) { return std::min(Speaker(p - Vec2(-0.1f, 0)), Waves(p - Vec2(0.05f, 0))); });
       }},
      {"soundOff",
       [] {
         return Draw("soundOff", 128, [](Vec2 p) {
           float cross = std::min(Segment(p, {0.3f, -0.3f}, {0.85f, 0.3f}, 0.09f),
                                  Segment(p, {0.3f, 0.3f}, {0.85f, -0.3f}, 0.09f));
           return std::min(Speaker(p - Vec2(-0.1f, 0)), cross);
         });
       }},
      {"cross",
       [] {
         return Draw("cross", 128, [](Vec2 p) {
           return std::min(Segment(p, {-0.6f, -0.6f}, {0.6f, 0.6f}, 0.13f),
                           Segment(p, {-0.6f, 0.6f}, {0.6f, -0.6f}, 0.13f));
         });
       }},
  };
  return builders;
}

// Keeps a reference to each sprite, so later calls for a name share one image.
std::map<std::string, SpriteRef>& Cache() {
  static std::map<std::string, SpriteRef> cache;
  return cache;
}

// A picture of ours under the asset folder ("sprites/galaxy0.png"), drawn whole.
SpriteRef FromImageFile(const std::string& path) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = path;
  try {
    sprite->image = LoadTexture(path);
  } catch (const std::invalid_argument&) {
    // A picture that LoadTexture rejects with this exception becomes a null sprite; other
    // exceptions pass on to the caller.
    return nullptr;
  }
  return sprite;
}

}  // namespace

SpriteRef Sprites::Get(const std::string& name) {
  auto& cache = Cache();
  // The cache is searched before the built-in shapes, so a sprite given to Add wins over a
  // built-in one of the same name.
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto builder = Builders().find(name);
  if (builder != Builders().end()) return cache[name] = builder->second();
  if (!name.ends_with(".png")) return nullptr;
  SpriteRef picture = FromImageFile(name);
  // A failure is not remembered, so the next Get tries the file again.
  if (picture) cache[name] = picture;
  return picture;
}

void Sprites::Add(SpriteRef sprite) {
  // A replacement reaches later calls to Get; whoever already holds the old sprite keeps it. Null
  // is ignored.
  if (sprite) Cache()[sprite->name] = std::move(sprite);
}

std::vector<std::string> Sprites::Names() {
  std::vector<std::string> out;
  for (auto& [name, build] : Builders()) out.push_back(name);
  for (auto& [name, sprite] : Cache()) {
    // Built-in sprites already drawn are in the cache too and would otherwise be listed twice.
    // Picture files appear once they have been loaded.
    if (!Builders().count(name)) out.push_back(name);
  }
  return out;
}

void Codec<SpriteRef>::Read(SpriteRef& v, const Json& j, LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return;
  }
  // The code below needs a string, so it relies on Fail not returning.
  if (!j.is_string()) ctx.Fail("expected a sprite name");
  v = Sprites::Get(j.get<std::string>());
  if (!v) {
    std::string known;
    for (const std::string& n : Sprites::Names()) known += (known.empty() ? "" : ", ") + n;
    ctx.Fail("unknown sprite '" + j.get<std::string>() + "' (known: " + known + ", or a .png file under the assets)");
  }
}

}  // namespace platform
