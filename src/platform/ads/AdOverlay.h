// Where our house ads sit on screen and the plain shapes they are drawn with (no text: a badge block
// marks an ad, a cross marks the close button, a shrinking bar counts a video down).
#pragma once

#include <vector>

#include "platform/render/Draw2D.h"

namespace platform::adoverlay {

// Full-screen ads: the card inside the safe area with a margin, the close button at the card's top
// right corner, the "this is an ad" badge at its top left, the countdown track along its bottom.
struct FullScreenLayout {
  Rect screen;
  Rect card;
  Rect closeButton;
  Rect badge;
  Rect countdownTrack;
};
FullScreenLayout LayOut(int screenWidth, int screenHeight, Rect safeArea);

// Depths on the overlay layer: lower is drawn later, so full-screen ads cover banners.
inline constexpr float kBannerDepth = 20;
inline constexpr float kFullScreenDepth = 10;

// depth is the quad's base depth; its parts are drawn just above it.
void AddRect(std::vector<Quad2D>& out, Rect rect, Color color, float depth);
void AddCloseButton(std::vector<Quad2D>& out, Rect button, float depth);
// An arrow pointing right (leave for the advertiser).
void AddVisitButton(std::vector<Quad2D>& out, Rect button, float depth);
// A bar whose lit part is `share` (0..1) of the track.
void AddProgressBar(std::vector<Quad2D>& out, Rect track, float share, Color lit, float depth);

}  // namespace platform::adoverlay
