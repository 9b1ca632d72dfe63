// The shapes of our house ads. Sizes follow the shorter screen side so the close button stays a
// comfortable finger size on every screen (never under 44 pixels).
#include "platform/ads/AdOverlay.h"

#include <algorithm>

namespace platform::adoverlay {

// Works out where the parts of a full-screen ad go and turns simple shapes into coloured quads.
// The layout is plain arithmetic on the screen size and safe area, with no state kept between
// calls. The shape helpers append to the caller's list through AddRect, which puts each quad on
// the overlay layer. Lower depth is drawn later, so a shape's marks go 0.5 below its base depth;
// callers that space their own layers 1 apart leave room for them.
FullScreenLayout LayOut(int screenWidth, int screenHeight, Rect safe) {
  FullScreenLayout l;
  l.screen = {0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
  float shortSide = std::min(safe.width, safe.height);
  float margin = shortSide * 0.05f;
  l.card = {safe.x + margin, safe.y + margin, safe.width - 2 * margin, safe.height - 2 * margin};
  // With a 1080 pixel short side the button is 108; below 440 the 44 pixel floor takes over.
  float button = std::max(44.0f, shortSide * 0.1f);
  l.closeButton = {l.card.x + l.card.width - button, l.card.y, button, button};
  float badge = button * 0.6f;
  l.badge = {l.card.x + badge * 0.3f, l.card.y + badge * 0.3f, badge * 1.6f, badge};
  float track = std::max(6.0f, shortSide * 0.015f);
  l.countdownTrack = {l.card.x, l.card.y + l.card.height - track, l.card.width, track};
  return l;
}

void AddRect(std::vector<Quad2D>& out, Rect rect, Color color, float depth) {
  Quad2D q;
  q.rect = rect;
  q.color = color;
  q.layer = Layer2D::Overlay;
  q.depth = depth;
  out.push_back(q);
}

void AddCloseButton(std::vector<Quad2D>& out, Rect b, float depth) {
  AddRect(out, b, Color{0.1f, 0.1f, 0.12f, 1}, depth);
  // A cross of small squares along both diagonals.
  constexpr int kSteps = 7;
  float inset = b.width * 0.25f;
  float span = b.width - 2 * inset;
  // Dots sit span / 6 apart but are about span / 5.4 wide, so they overlap into an unbroken stroke
  // at any size.
  float dot = std::max(2.0f, span / kSteps * 1.3f);
  for (int i = 0; i < kSteps; ++i) {
    float t = static_cast<float>(i) / (kSteps - 1);
    float x = b.x + inset + t * span - dot / 2;
    float y1 = b.y + inset + t * span - dot / 2;
    float y2 = b.y + b.height - inset - t * span - dot / 2;
    AddRect(out, {x, y1, dot, dot}, Color{1, 1, 1, 1}, depth - 0.5f);
    AddRect(out, {x, y2, dot, dot}, Color{1, 1, 1, 1}, depth - 0.5f);
  }
}

void AddVisitButton(std::vector<Quad2D>& out, Rect b, float depth) {
  AddRect(out, b, Color{0.15f, 0.55f, 0.25f, 1}, depth);
  // A right-pointing triangle as a stack of shrinking bars.
  constexpr int kRows = 9;
  float h = b.height * 0.6f / kRows;
  for (int i = 0; i < kRows; ++i) {
    // Runs 1, 0.75 ... 0 ... 0.75, 1 over the nine rows, so the middle bar is longest and both
    // tips shrink to h. The row count must stay odd for this symmetry.
    float fromMiddle = static_cast<float>(i < kRows / 2 ? kRows / 2 - i : i - kRows / 2) / (kRows / 2);
    float w = b.width * 0.4f * (1 - fromMiddle) + h;
    AddRect(out, {b.x + b.width * 0.3f, b.y + b.height * 0.2f + i * h, w, h}, Color{1, 1, 1, 1}, depth - 0.5f);
  }
}

void AddProgressBar(std::vector<Quad2D>& out, Rect track, float share, Color lit, float depth) {
  // A share of 1.2 would otherwise draw past the end of the track.
  share = std::clamp(share, 0.0f, 1.0f);
  AddRect(out, track, Color{0.2f, 0.2f, 0.2f, 0.8f}, depth);
  if (share > 0) AddRect(out, {track.x, track.y, track.width * share, track.height}, lit, depth - 0.5f);
}

}  // namespace platform::adoverlay
