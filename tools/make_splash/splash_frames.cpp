// Draws the frames of the Quorvel splash clip and writes them to standard output as raw RGB24,
// one frame after another, for make_splash.sh to hand to ffmpeg. Everything is drawn here:
// stars streaming towards the viewer, a glowing ring opening up and the word QUORVEL fading in.
//
//   splash_frames WIDTH HEIGHT FPS SECONDS > frames.rgb
//
// The output depends only on the arguments (a fixed seed, no clock), so the clip can be remade
// byte for byte.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// A small linear congruential generator: the same stars on every machine and library.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  float Next() {  // [0, 1)
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  uint32_t state_;
};

float Smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h) {}
  int Width() const { return w_; }
  int Height() const { return h_; }
  Rgb& At(int x, int y) { return px_[static_cast<size_t>(y) * w_ + x]; }
  void Add(int x, int y, Rgb c, float k) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Rgb& p = At(x, y);
    p.r += c.r * k;
    p.g += c.g * k;
    p.b += c.b * k;
  }
  // A soft dot, brightness falling off with the distance from its centre.
  void Dot(float cx, float cy, float radius, Rgb c, float k) {
    int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
    int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(std::ceil(cy + radius));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        float d = std::sqrt(dx * dx + dy * dy) / radius;
        if (d < 1) Add(x, y, c, k * (1 - d) * (1 - d));
      }
    }
  }
  // A streak drawn as a row of dots; the tail end is dimmer so motion reads as a trail.
  void Streak(float x0, float y0, float x1, float y1, float radius, Rgb c, float k) {
    float len = std::hypot(x1 - x0, y1 - y0);
    int steps = std::max(1, static_cast<int>(len / (radius * 0.5f)));
    for (int i = 0; i <= steps; ++i) {
      float t = static_cast<float>(i) / steps;
      Dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, c, k * (0.25f + 0.75f * t) / (1 + steps * 0.15f));
    }
  }
  void WriteRgb24(std::FILE* out) const {
    // Soft shoulder: bright glows saturate gently instead of clipping to flat white.
    auto tone = [](float v) {
      return static_cast<uint8_t>(std::lround(255 * (1 - std::exp(-std::max(v, 0.0f) * 1.6f))));
    };
    std::vector<uint8_t> row(static_cast<size_t>(w_) * 3);
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        const Rgb& p = px_[static_cast<size_t>(y) * w_ + x];
        row[x * 3 + 0] = tone(p.r);
        row[x * 3 + 1] = tone(p.g);
        row[x * 3 + 2] = tone(p.b);
      }
      std::fwrite(row.data(), 1, row.size(), out);
    }
  }

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

// ---- the word ----------------------------------------------------------------------------
// Letters are strokes on a 4 x 6 grid (x right, y down): straight segments and circular arcs.
struct Stroke {
  bool arc;
  float a, b, c, d;  // segment: x0 y0 x1 y1; arc: centre x, centre y, radius, unused
  float from, to;    // arc: start and end angle in degrees (0 = +x, counter-clockwise on screen)
};

std::vector<Stroke> Letter(char ch) {
  auto seg = [](float x0, float y0, float x1, float y1) { return Stroke{false, x0, y0, x1, y1, 0, 0}; };
  auto arc = [](float cx, float cy, float r, float from, float to) { return Stroke{true, cx, cy, r, 0, from, to}; };
  switch (ch) {
    case 'Q': return {arc(2, 3, 2.6f, 0, 360), seg(2.6f, 4.0f, 4.3f, 6.2f)};
    case 'U': return {seg(0, 0, 0, 3.6f), seg(4, 0, 4, 3.6f), arc(2, 3.6f, 2, 180, 360)};
    case 'O': return {arc(2, 3, 2.6f, 0, 360)};
    case 'R':
      return {seg(0, 0, 0, 6), seg(0, 0, 2.4f, 0), seg(0, 3.2f, 2.4f, 3.2f), arc(2.4f, 1.6f, 1.6f, -90, 90),
              seg(2.0f, 3.2f, 4, 6)};
    case 'V': return {seg(0, 0, 2, 6), seg(4, 0, 2, 6)};
    case 'E': return {seg(0, 0, 0, 6), seg(0, 0, 4, 0), seg(0, 3, 3.2f, 3), seg(0, 6, 4, 6)};
    case 'L': return {seg(0, 0, 0, 6), seg(0, 6, 4, 6)};
    default: return {};
  }
}

float DistanceToSegment(float px, float py, float x0, float y0, float x1, float y1) {
  float dx = x1 - x0, dy = y1 - y0;
  float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - (x0 + dx * t), py - (y0 + dy * t));
}

float DistanceToArc(float px, float py, const Stroke& s) {
  constexpr float kDeg = 3.14159265f / 180;
  float dx = px - s.a, dy = s.b - py;  // y up for the angle
  float angle = std::atan2(dy, dx) / kDeg;
  float from = s.from, to = s.to;
  while (angle < from) angle += 360;
  if (angle <= to) return std::fabs(std::hypot(dx, dy) - s.c);
  float e0x = s.a + s.c * std::cos(from * kDeg), e0y = s.b - s.c * std::sin(from * kDeg);
  float e1x = s.a + s.c * std::cos(to * kDeg), e1y = s.b - s.c * std::sin(to * kDeg);
  return std::min(std::hypot(px - e0x, py - e0y), std::hypot(px - e1x, py - e1y));
}

void DrawWord(Canvas& canvas, const char* word, float centreX, float baselineY, float letterHeight, float alpha) {
  if (alpha <= 0) return;
  const float unit = letterHeight / 6;
  const float advance = 5.4f * unit;
  int count = 0;
  while (word[count]) ++count;
  const float left = centreX - (advance * count - 1.6f * unit) / 2;
  const float top = baselineY - letterHeight;
  const float stroke = 0.30f * unit;
  const float glow = 1.6f * unit;
  for (int i = 0; i < count; ++i) {
    std::vector<Stroke> strokes = Letter(word[i]);
    float ox = left + i * advance;
    // The halo fades to nothing within three glow widths; past that the box may cut it off.
    int x0 = static_cast<int>(ox - unit - 3 * glow), x1 = static_cast<int>(ox + 5 * unit + 3 * glow);
    int y0 = static_cast<int>(top - unit - 3 * glow), y1 = static_cast<int>(top + 7 * unit + 3 * glow);
    for (int y = std::max(0, y0); y <= std::min(canvas.Height() - 1, y1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(canvas.Width() - 1, x1); ++x) {
        float gx = (x + 0.5f - ox) / unit, gy = (y + 0.5f - top) / unit;
        float d = 1e9f;
        for (const Stroke& s : strokes) {
          d = std::min(d, s.arc ? DistanceToArc(gx, gy, s) : DistanceToSegment(gx, gy, s.a, s.b, s.c, s.d));
        }
        d *= unit;
        float core = 1 - Smooth(stroke * 0.6f, stroke * 1.1f, d);
        float halo = std::exp(-d * d / (glow * glow));
        canvas.Add(x, y, Rgb{0.9f, 0.95f, 1.0f}, alpha * (1.8f * core));
        canvas.Add(x, y, Rgb{0.25f, 0.55f, 1.0f}, alpha * 0.55f * halo);
      }
    }
  }
}

// ---- the scene ---------------------------------------------------------------------------
struct Star {
  float x, y, z;
  float warmth;
};

void DrawFrame(Canvas& canvas, std::vector<Star>& stars, float t, float dt) {
  const int w = canvas.Width(), h = canvas.Height();
  const float cx = w * 0.5f, cy = h * 0.44f;
  const float scale = static_cast<float>(h) / 640;

  // Deep blue at the top to violet at the bottom, never pure black.
  for (int y = 0; y < h; ++y) {
    float v = static_cast<float>(y) / h;
    Rgb bg{0.020f + 0.035f * v, 0.015f + 0.010f * v, 0.060f + 0.030f * v};
    for (int x = 0; x < w; ++x) canvas.At(x, y) = bg;
  }

  // Stars fly fast at first and ease off as the ring opens.
  const float speed = 2.6f - 1.9f * Smooth(0.6f, 2.4f, t);
  const float focal = 0.9f * h;
  for (Star& s : stars) {
    float zBefore = s.z;
    s.z -= speed * dt;
    if (s.z < 0.05f) {
      s.z += 4.0f;
      zBefore = s.z;
    }
    float x1 = cx + s.x / s.z * focal, y1 = cy + s.y / s.z * focal;
    float x0 = cx + s.x / zBefore * focal, y0 = cy + s.y / zBefore * focal;
    float near = std::clamp(1.2f / s.z, 0.0f, 3.0f);
    Rgb c{0.75f + 0.25f * s.warmth, 0.8f, 1.0f - 0.3f * s.warmth};
    canvas.Streak(x0, y0, x1, y1, (0.9f + 0.6f * near) * scale, c, 1.1f * near);
  }

  // The ring: opens from a point, then breathes.
  float ringIn = Smooth(0.5f, 1.5f, t);
  if (ringIn > 0) {
    float radius = (40 + 90 * ringIn + 4 * std::sin(t * 5)) * scale;
    float width = 5 * scale;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
        if (std::fabs(d) > 60 * scale) continue;
        float ang = std::atan2(y + 0.5f - cy, x + 0.5f - cx);
        float shimmer = 0.75f + 0.25f * std::sin(ang * 3 + t * 4);
        float core = std::exp(-d * d / (width * width));
        float halo = std::exp(-d * d / (900 * scale * scale));
        canvas.Add(x, y, Rgb{0.55f, 0.9f, 1.0f}, ringIn * shimmer * 1.4f * core);
        canvas.Add(x, y, Rgb{0.6f, 0.25f, 1.0f}, ringIn * 0.45f * halo);
      }
    }
  }

  DrawWord(canvas, "QUORVEL", cx, cy + 240 * scale, 42 * scale, Smooth(1.3f, 2.4f, t));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT FPS SECONDS > frames.rgb\n", argv[0]);
    return 2;
  }
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]), fps = std::atoi(argv[3]);
  const float seconds = static_cast<float>(std::atof(argv[4]));
  if (w < 16 || h < 16 || w > 4096 || h > 4096 || fps < 1 || fps > 120 || seconds <= 0 || seconds > 30) {
    std::fprintf(stderr, "size, rate or length out of range\n");
    return 2;
  }
  Lcg rng(0x51u);
  std::vector<Star> stars(520);
  for (Star& s : stars) s = Star{rng.Range(-1.2f, 1.2f), rng.Range(-2.0f, 2.0f), rng.Range(0.1f, 4.0f), rng.Next()};

  Canvas canvas(w, h);
  const int frames = static_cast<int>(std::lround(seconds * fps));
  const float dt = 1.0f / fps;
  for (int i = 0; i < frames; ++i) {
    DrawFrame(canvas, stars, i * dt, dt);
    canvas.WriteRgb24(stdout);
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
