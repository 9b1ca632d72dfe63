// Procedural low-poly shapes, centred on the origin. Triangles wind clockwise seen from outside
// (this world is left-handed); faces are flat-shaded (MeshData::faceted) unless `smooth` is
// asked for.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/render/MeshData.h"

namespace platform {

namespace shapes {

MeshData Box(Vec3 size = {1, 1, 1});
// A square in the XZ plane facing +Y.
MeshData Plane(Vec2 size = {1, 1});
// A square in the XY plane facing -Z (towards a camera that looks along +Z).
MeshData Quad(Vec2 size = {1, 1});
MeshData Sphere(float radius = 0.5f, int segments = 16, int rings = 10, bool smooth = false);
MeshData Cylinder(float radius = 0.5f, float height = 2, int segments = 16, bool smooth = false);
// Base at -height/2, tip at +height/2.
MeshData Cone(float radius = 0.5f, float height = 1, int segments = 16, bool smooth = false);
MeshData Capsule(float radius = 0.5f, float height = 2, int segments = 16, int rings = 8, bool smooth = false);
// Around the Y axis: `radius` to the middle of the tube.
MeshData Torus(float radius = 0.4f, float tube = 0.12f, int segments = 24, int sides = 10, bool smooth = false);
// A flying saucer: a flattened lens (submesh 0) with a dome on top (submesh 1).
MeshData Saucer(float radius = 0.5f, float thickness = 0.16f, float domeRadius = 0.2f, float domeHeight = 0.16f,
                int segments = 24, bool smooth = false);

// The names MakeShape knows.
const std::vector<std::string>& Names();

}  // namespace shapes

// A shape from data: "sphere", or {"shape": "torus", "segments": 24, "radius": 1, ...}.
// Throws std::invalid_argument naming the problem.
MeshData MakeShape(const nlohmann::json& description);

}  // namespace platform
