/*
 * Builds low-poly meshes from a few numbers. Round shapes are written as strips of profile points
 * in the (r, y) plane; Lathe turns these into rings of vertices around Y, and Finish then marks
 * the mesh flat or smooth. Box, Plane and Quad list their corners directly. MakeShape reads a JSON
 * description, takes its numbers through Num, Count and Size3, and calls the matching builder. A
 * strip must run with its outside to the right of travel, because the triangle winding follows
 * from the point order, not from the normals.
 */
#include "platform/render/MeshShapes.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/Log.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979f;

// One point of a profile swept around the Y axis, with its outward normal in the (r, y) plane.
struct ProfilePoint {
  float r, y, nr, ny;
};
using Strip = std::vector<ProfilePoint>;

// A polyline from its points: normals are the outward perpendicular (to the right of the
// direction of travel in (r, y)), averaged at inner points.
Strip PolylineStrip(const std::vector<Vec2>& pts) {
  Strip s;
  for (size_t k = 0; k < pts.size(); ++k) {
    // An end point stands in for its own missing neighbour, so its normal comes from one segment;
    // an inner point uses the line between both neighbours.
    Vec2 prev = pts[k == 0 ? 0 : k - 1], next = pts[k + 1 < pts.size() ? k + 1 : k];
    Vec2 d = next - prev;
    // Moving outward along +r, d = (1, 0) gives n = (0, -1), the underside of a shape.
    Vec2 n(d.y, -d.x);
    float len = glm::length(n);
    // Neighbours at the same place give no direction, so straight up is used instead of dividing
    // by zero.
    n = len > 1e-9f ? n / len : Vec2(0, 1);
    s.push_back({pts[k].x, pts[k].y, n.x, n.y});
  }
  return s;
}

// Part of an ellipse around (0, cy) from angle a0 to a1 (radians, 0 = outward, +pi/2 = up).
Strip ArcStrip(float rx, float ry, float cy, float cr, float a0, float a1, int steps) {
  Strip s;
  // Both ends are included: `steps` segments make steps + 1 points. `steps` must be above zero
  // because it divides; the shapes below pass at least 2.
  for (int k = 0; k <= steps; ++k) {
    float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(steps);
    float c = std::cos(a), sn = std::sin(a);
    // An ellipse's normal is not its radius direction: each part is divided by its own half-axis,
    // so a flat dome's normals lean upwards. The max() calls keep a zero axis from dividing by
    // zero.
    Vec2 n = glm::normalize(Vec2(c / std::max(rx, 1e-6f), sn / std::max(ry, 1e-6f)));
    // At a pole the cosine can round to just below zero; a negative r would put the ring across
    // the axis, and exactly 0 lets Lathe see it as pinched.
    s.push_back({std::max(0.0f, cr + rx * c), cy + ry * sn, n.x, n.y});
  }
  return s;
}

// Sweeps each strip around Y. Strips meet with hard edges; inside a strip the given normals hold.
MeshData Lathe(const std::vector<Strip>& strips, int segments) {
  segments = std::max(segments, 3);
  MeshData m;
  for (const Strip& strip : strips) {
    // The strip's length is measured first so that v runs from 0 to 1 by distance along it,
    // however unevenly its points are spaced.
    float total = 0;
    for (size_t k = 1; k < strip.size(); ++k) {
      total += glm::length(Vec2(strip[k].r - strip[k - 1].r, strip[k].y - strip[k - 1].y));
    }
    auto base = static_cast<uint32_t>(m.positions.size());
    float along = 0;
    for (size_t k = 0; k < strip.size(); ++k) {
      if (k > 0) along += glm::length(Vec2(strip[k].r - strip[k - 1].r, strip[k].y - strip[k - 1].y));
      const ProfilePoint& p = strip[k];
      // The last vertex lies on the first one but has u = 1 instead of 0, so a texture wraps
      // without running backwards in the final column. A ring thus holds segments + 1 vertices.
      for (int j = 0; j <= segments; ++j) {
        float a = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(a), s = std::sin(a);
        m.positions.emplace_back(p.r * c, p.y, p.r * s);
        m.normals.emplace_back(p.nr * c, p.ny, p.nr * s);
        m.uvs.emplace_back(static_cast<float>(j) / static_cast<float>(segments), total > 0 ? along / total : 0);
      }
    }
    auto row = static_cast<uint32_t>(segments + 1);
    for (size_t k = 0; k + 1 < strip.size(); ++k) {
      // A ring with no radius is a single point, so one triangle of each cell would have no area
      // and is left out. A sphere of 16 segments and 10 rings gets 2 * 16 * 10 - 32 = 288
      // triangles.
      bool lowPinched = strip[k].r < 1e-6f, highPinched = strip[k + 1].r < 1e-6f;
      for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        // With 16 segments a row is 17 long: for k = 1, j = 2 the corners are base + 19 (a), 20
        // (b), 36 (d) and 37 (c).
        uint32_t a = base + static_cast<uint32_t>(k) * row + j;  // lower ring, this angle
        uint32_t b = a + 1;                                      // lower ring, next angle
        uint32_t d = a + row;                                    // upper ring, this angle
        uint32_t c = d + 1;                                      // upper ring, next angle
        if (!highPinched) m.indices.insert(m.indices.end(), {a, d, c});
        if (!lowPinched) m.indices.insert(m.indices.end(), {a, c, b});
      }
    }
  }
  m.colors.assign(m.positions.size(), Color{});
  return m;
}

// Vertices and normals are the same for both looks; only the flag differs.
MeshData Finish(MeshData m, bool smooth) {
  m.FillDefaults();
  m.faceted = !smooth;
  return m;
}

}  // namespace

namespace shapes {

MeshData Box(Vec3 size) {
  MeshData m;
  const Vec3 axes[3] = {kRight, kUp, kForward};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      Vec3 n = axes[axis] * sign;
      Vec3 u = axes[(axis + 1) % 3];
      Vec3 v = glm::cross(u, n);  // so that cross(v, u) = n: clockwise seen from outside
      // Every face has its own four vertices, 24 in all, so the edges stay hard without `faceted`.
      auto base = static_cast<uint32_t>(m.positions.size());
      const Vec2 corners[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
      for (Vec2 c : corners) {
        // The corner is placed on a unit cube and then scaled per axis: with size.x = 2 the +X
        // face lies at x = 1. The normal needs no scaling, as the faces stay square to the axes.
        m.positions.push_back((n * 0.5f + u * c.x + v * c.y) * size);
        m.normals.push_back(n);
        m.uvs.emplace_back(c.x + 0.5f, c.y + 0.5f);
        m.colors.push_back(Color{});
      }
      // (u-, v-), (u-, v+), (u+, v+) and (u-, v-), (u+, v+), (u+, v-)
      m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  return m;
}

MeshData Plane(Vec2 size) {
  MeshData m;
  m.positions = {{-0.5f * size.x, 0, -0.5f * size.y},
                 {-0.5f * size.x, 0, 0.5f * size.y},
                 {0.5f * size.x, 0, 0.5f * size.y},
                 {0.5f * size.x, 0, -0.5f * size.y}};
  m.normals.assign(4, kUp);
  m.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m.colors.assign(4, Color{});
  // The edges 0-1 (+Z) and 0-2 (+X +Z) have a cross product along +Y, the same winding rule as in
  // Lathe.
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

MeshData Quad(Vec2 size) {
  MeshData m;
  // Seen from -Z: +X is right and +Y up, so bottom-left, top-left, top-right is clockwise.
  m.positions = {{-0.5f * size.x, -0.5f * size.y, 0},
                 {-0.5f * size.x, 0.5f * size.y, 0},
                 {0.5f * size.x, 0.5f * size.y, 0},
                 {0.5f * size.x, -0.5f * size.y, 0}};
  m.normals.assign(4, -kForward);
  // Here v runs downwards, from 0 at the top edge to 1 at the bottom.
  m.uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  m.colors.assign(4, Color{});
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

MeshData Sphere(float radius, int segments, int rings, bool smooth) {
  // A single ring would join pole to pole, both pinched, and leave no triangles.
  rings = std::max(rings, 2);
  return Finish(Lathe({ArcStrip(radius, radius, 0, 0, -kPi / 2, kPi / 2, rings)}, segments), smooth);
}

MeshData Cylinder(float radius, float height, int segments, bool smooth) {
  float h = height / 2;
  // The rim appears in two strips with different normals, so smooth shading does not round the
  // edge between cap and side.
  Strip bottom = {{0, -h, 0, -1}, {radius, -h, 0, -1}};
  Strip side = {{radius, -h, 1, 0}, {radius, h, 1, 0}};
  Strip top = {{radius, h, 0, 1}, {0, h, 0, 1}};
  return Finish(Lathe({bottom, side, top}, segments), smooth);
}

MeshData Cone(float radius, float height, int segments, bool smooth) {
  float h = height / 2;
  Strip bottom = {{0, -h, 0, -1}, {radius, -h, 0, -1}};
  // The side runs along (-radius, height), whose right-hand perpendicular is (height, radius):
  // radius 0.5 and height 1 give about (0.89, 0.45).
  Vec2 n = glm::normalize(Vec2(height, radius));
  Strip side = {{radius, -h, n.x, n.y}, {0, h, n.x, n.y}};
  return Finish(Lathe({bottom, side}, segments), smooth);
}

MeshData Capsule(float radius, float height, int segments, int rings, bool smooth) {
  // Half the straight part: radius 0.5 and height 2 give 0.5, so the caps end at y = -1 and 1. A
  // height below the diameter gives a sphere of that radius.
  float half = std::max(height / 2 - radius, 0.0f);
  int cap = std::max(rings / 2, 2);
  Strip s = ArcStrip(radius, radius, -half, 0, -kPi / 2, 0, cap);
  Strip upper = ArcStrip(radius, radius, half, 0, 0, kPi / 2, cap);
  // Both arcs meet with the normal (1, 0), so joining them in one strip makes the straight wall
  // between them with no hard edge.
  s.insert(s.end(), upper.begin(), upper.end());
  return Finish(Lathe({s}, segments), smooth);
}

MeshData Torus(float radius, float tube, int segments, int sides, bool smooth) {
  sides = std::max(sides, 3);
  // The arc is centred `radius` away from the axis and runs from the inner side under the tube and
  // back, so its first and last rings coincide and close the tube.
  return Finish(Lathe({ArcStrip(tube, tube, 0, radius, -kPi, kPi, sides)}, segments), smooth);
}

MeshData Saucer(float radius, float thickness, float domeRadius, float domeHeight, int segments, bool smooth) {
  // Keeps the dome's foot inside the rim, so the top of the hull always has some width to slope
  // over.
  domeRadius = std::min(domeRadius, radius * 0.95f);
  float below = thickness * 0.55f, above = thickness * 0.45f, rim = thickness * 0.1f;
  std::vector<Vec2> bottom, top;
  constexpr int kSteps = 4;
  for (int k = 0; k <= kSteps; ++k) {
    float t = static_cast<float>(k) / kSteps;
    // Falls from the rim to the lowest point at the axis: with thickness 0.16, y is -0.088 at t =
    // 0, -0.068 at t = 0.5 and -0.008 at t = 1.
    bottom.emplace_back(radius * t, -rim / 2 - (below - rim / 2) * (1 - t * t));
  }
  for (int k = 0; k <= kSteps; ++k) {
    float t = static_cast<float>(k) / kSteps;  // rim to the foot of the dome
    float r = radius + (domeRadius - radius) * t;
    // Runs inward from the rim, so that the outside stays to the right of travel, and levels off
    // at `above` where the floor strip begins.
    top.emplace_back(r, rim / 2 + (above - rim / 2) * (1 - (1 - t) * (1 - t)));
  }
  Strip band = {{radius, -rim / 2, 1, 0}, {radius, rim / 2, 1, 0}};
  // Under the dome the hull is closed too, so a see-through dome shows a floor.
  Strip floor = {{domeRadius, above, 0, 1}, {0, above, 0, 1}};
  MeshData hull = Finish(Lathe({PolylineStrip(bottom), band, PolylineStrip(top), floor}, segments), smooth);
  // The dome's foot sinks a little into the hull so no gap shows between them.
  MeshData dome =
      Finish(Lathe({ArcStrip(domeRadius, domeHeight, above - thickness * 0.05f, 0, 0, kPi / 2, 5)}, segments), smooth);
  hull.AppendSubMesh(dome);
  return hull;
}

// Kept in step by hand with the comparisons in MakeShape: a new shape needs an entry in both.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {"box",  "plane",   "quad",  "sphere", "cylinder",
                                                 "cone", "capsule", "torus", "saucer"};
  return names;
}

}  // namespace shapes

namespace {

float Num(const nlohmann::json& d, const char* key, float fallback) {
  // A bare name such as "sphere" is not an object, so it takes every default here.
  if (!d.is_object() || !d.contains(key)) return fallback;
  if (!d[key].is_number()) throw std::invalid_argument(Str("mesh field '", key, "' must be a number"));
  float v = d[key].get<float>();
  // Written as !(v > 0) because NaN fails every comparison and would slip past v <= 0.
  if (!(v > 0) || !std::isfinite(v)) throw std::invalid_argument(Str("mesh field '", key, "' must be above zero"));
  return v;
}

int Count(const nlohmann::json& d, const char* key, int fallback) {
  if (!d.is_object() || !d.contains(key)) return fallback;
  // 16.0 is refused as well, since the library holds it as a floating-point number.
  if (!d[key].is_number_integer()) throw std::invalid_argument(Str("mesh field '", key, "' must be a whole number"));
  int v = d[key].get<int>();
  // Past this a "low-poly" mesh is surely a typing mistake, and it would cost a lot of memory.
  if (v < 3 || v > 256) throw std::invalid_argument(Str("mesh field '", key, "' must be between 3 and 256"));
  return v;
}

Vec3 Size3(const nlohmann::json& d, Vec3 fallback) {
  if (!d.is_object() || !d.contains("size")) return fallback;
  const auto& s = d["size"];
  // One number fills all three axes: 2 means (2, 2, 2).
  if (s.is_number()) return Vec3(s.get<float>());
  if (s.is_array() && s.size() == 3 && s[0].is_number() && s[1].is_number() && s[2].is_number()) {
    return {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
  }
  throw std::invalid_argument("mesh field 'size' must be a number or [x, y, z]");
}

}  // namespace

MeshData MakeShape(const nlohmann::json& d) {
  std::string shape;
  if (d.is_string()) {
    shape = d.get<std::string>();
  } else if (d.is_object() && d.contains("shape") && d["shape"].is_string()) {
    shape = d["shape"].get<std::string>();
  } else {
    throw std::invalid_argument("a mesh is a shape name or an object with a \"shape\"");
  }
  // The object test must come first, as value() throws on a plain string.
  bool smooth = d.is_object() && d.value("smooth", false);
  if (shape == "box") return shapes::Box(Size3(d, {1, 1, 1}));
  if (shape == "plane") {
    // Only x and z count: [4, 1, 6] makes a plane 4 wide and 6 deep.
    Vec3 s = Size3(d, {1, 1, 1});
    return shapes::Plane({s.x, s.z});
  }
  if (shape == "quad") {
    Vec3 s = Size3(d, {1, 1, 1});
    return shapes::Quad({s.x, s.y});
  }
  if (shape == "sphere") {
    return shapes::Sphere(Num(d, "radius", 0.5f), Count(d, "segments", 16), Count(d, "rings", 10), smooth);
  }
  if (shape == "cylinder") {
    return shapes::Cylinder(Num(d, "radius", 0.5f), Num(d, "height", 2), Count(d, "segments", 16), smooth);
  }
  if (shape == "cone")
    return shapes::Cone(Num(d, "radius", 0.5f), Num(d, "height", 1), Count(d, "segments", 16), smooth);
  if (shape == "capsule") {
    return shapes::Capsule(Num(d, "radius", 0.5f), Num(d, "height", 2), Count(d, "segments", 16), Count(d, "rings", 8),
                           smooth);
  }
  if (shape == "torus") {
    return shapes::Torus(Num(d, "radius", 0.4f), Num(d, "tube", 0.12f), Count(d, "segments", 24), Count(d, "sides", 10),
                         smooth);
  }
  if (shape == "saucer") {
    return shapes::Saucer(Num(d, "radius", 0.5f), Num(d, "thickness", 0.16f), Num(d, "domeRadius", 0.2f),
                          Num(d, "domeHeight", 0.16f), Count(d, "segments", 24), smooth);
  }
  throw std::invalid_argument("unknown mesh shape '" + shape + "'");
}

}  // namespace platform
