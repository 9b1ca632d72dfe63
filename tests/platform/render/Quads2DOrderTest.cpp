// 2D quads with and without an image, mixed in one list: where they overlap, the later one shows
// on top, however the renderer groups them into draws.
#include "RenderTestSupport.h"

using namespace platform;
using rendertest::PixelAt;
using rendertest::Rgb;

namespace {

using Quads2DOrder = rendertest::GlRenderWorld;

// One quad of the list: at `x` (all share a row), solid or showing the image, in `color`.
struct Tile {
  float x;
  bool image;
  Color color;
};

struct OrderCase {
  const char* name;
  std::vector<Tile> tiles;  // in list order
  // Where to look and what must show there.
  std::vector<std::pair<int, Rgb>> expected;
};

TEST_F(Quads2DOrder, TheLaterQuadShowsWhereTheyOverlap) {
  auto white = std::make_shared<Image>();
  white->Resize(2, 2);
  std::fill(white->rgba.begin(), white->rgba.end(), uint8_t{255});
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  const std::vector<OrderCase> cases = {
      {"solid over an image", {{100, true, red}, {140, false, green}}, {{120, {1, 0, 0}}, {160, {0, 1, 0}}}},
      {"image over a solid", {{100, false, green}, {140, true, red}}, {{120, {0, 1, 0}}, {160, {1, 0, 0}}}},
      {"apart, then one over both",
       {{20, true, red}, {120, false, green}, {220, true, blue}, {60, false, blue}},
       {{40, {1, 0, 0}}, {80, {0, 0, 1}}, {130, {0, 0, 1}}, {150, {0, 1, 0}}, {250, {0, 0, 1}}}},
      {"apart, solid and image taking turns",
       {{20, false, red}, {120, true, green}, {220, false, blue}, {320, true, red}},
       {{40, {1, 0, 0}}, {150, {0, 1, 0}}, {250, {0, 0, 1}}, {350, {1, 0, 0}}}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Tile& t : c.tiles) {
      Quad2D q;
      q.rect = {t.x, 400, 80, 60};
      q.color = t.color;
      if (t.image) q.image = white;
      DrawList2D::Current().Add(q);
    }
    Image img = Frame();
    for (const auto& [x, colour] : c.expected) {
      EXPECT_LT(PixelAt(img, x, 430).DistanceTo(colour), 0.1f) << "at x " << x;
    }
  }
}

}  // namespace
