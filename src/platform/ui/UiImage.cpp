// Drawing panels and images as quads on the canvas layer.
#include "platform/ui/UiImage.h"

#include "platform/core/Registry.h"

#include <algorithm>

#include "platform/ui/Panel.h"
#include "platform/ui/UiRect.h"

namespace platform {
namespace {

void AddQuad(UiDrawContext& ctx, Rect r, Color c, const ImageRef& image, Vec4 uv) {
  // AddSliced counts on this to drop pieces with no area, such as the edges of a sprite without
  // borders.
  if (r.width <= 0 || r.height <= 0) return;
  Quad2D q;
  q.rect = r;
  q.color = c;
  q.image = image;
  q.uv = uv;
  q.layer = Layer2D::Canvas;
  q.depth = ctx.depth;
  ctx.list.Add(q);
}

// Nine pieces: edges stretch along their length, the corners keep their size.
void AddSliced(UiDrawContext& ctx, Rect r, Color c, const Sprite& s, float borderScale) {
  const float tw = static_cast<float>(s.image->width), th = static_cast<float>(s.image->height);
  float k = ctx.scale * borderScale;
  // The border is stored as left, bottom, right, top, and `k` turns it into window pixels: a
  // border of 10 at scale 2 with borderScale 1 is 20.
  float left = s.border.x * k, bottom = s.border.y * k, right = s.border.z * k, top = s.border.w * k;
  // Corners shrink together when the rectangle is smaller than the two of them.
  float fitX = left + right > r.width ? r.width / (left + right) : 1.0f;
  float fitY = top + bottom > r.height ? r.height / (top + bottom) : 1.0f;
  // One factor for both axes keeps the corners in proportion. Borders of 20 and 20 in a width of
  // 30 give 0.75, so each becomes 15 and the middle column has no width left.
  float fit = std::min(fitX, fitY);
  left *= fit, right *= fit, top *= fit, bottom *= fit;
  const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
  const float ys[4] = {r.y, r.y + top, r.y + r.height - bottom, r.y + r.height};
  // Texture cuts use the sprite's own border, not the fitted one, so a shrunken corner shows its
  // whole art smaller instead of cropped. A border of 16 in an image 64 wide cuts at 0.25 and
  // 0.75.
  const float us[4] = {0, s.border.x / tw, 1 - s.border.z / tw, 1};
  const float vs[4] = {0, s.border.w / th, 1 - s.border.y / th, 1};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      AddQuad(ctx, {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]}, c, s.image,
              {us[col], vs[row], us[col + 1], vs[row + 1]});
    }
  }
}

}  // namespace

void Panel::Draw(UiDrawContext& ctx) {
  Color c = DrawColor();
  if (c.a <= 0 || !GetRect()) return;
  AddQuad(ctx, GetRect()->ScreenRect(), c, nullptr, {0, 0, 1, 1});
}

void UiImage::Draw(UiDrawContext& ctx) {
  Color c = DrawColor();
  if (c.a <= 0 || !GetRect()) return;
  Rect r = GetRect()->ScreenRect();
  // Without a usable image the rectangle is filled with the plain colour. The size test also keeps
  // the divisions by width and height below from meeting a zero.
  const bool hasImage = sprite && sprite->image && sprite->image->width > 0 && sprite->image->height > 0;
  if (!hasImage) {
    AddQuad(ctx, r, c, nullptr, {0, 0, 1, 1});
    return;
  }
  // Returns before the steps below, so preserveAspect and fillAmount have no effect on a sliced
  // sprite.
  if (sprite->Sliced()) {
    AddSliced(ctx, r, c, *sprite, borderScale);
    return;
  }
  if (preserveAspect) {
    float aspect = static_cast<float>(sprite->image->width) / static_cast<float>(sprite->image->height);
    // Takes the largest size that fits, then centres it: a 200 by 100 image in a 300 by 300
    // rectangle becomes 300 by 150, moved down by 75.
    float w = std::min(r.width, r.height * aspect), h = w / aspect;
    r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
  }
  float fill = Clamp01(fillAmount);
  if (fill <= 0) return;
  // Width and right texture edge are cut by the same share, so the image is uncovered from the
  // left and not squashed: 0.25 of a 200 wide image draws its first quarter 50 wide. This follows
  // the aspect fit, so the share is of the fitted width.
  r.width *= fill;
  AddQuad(ctx, r, c, sprite->image, {0, 0, fill, 1});
}

void Panel::Describe(TypeBuilder<Panel>& t) { QUORVEL_FIELDS(t, color, raycastTarget); }

void UiImage::Describe(TypeBuilder<UiImage>& t) {
  QUORVEL_FIELDS(t, sprite, color, raycastTarget, preserveAspect, borderScale, fillAmount);
}

}  // namespace platform
