// The procedural shapes: sound meshes, outward-facing triangles, the sizes asked for.
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"

using namespace platform;

namespace {

struct ShapeCase {
  // Either a bare shape name in JSON quotes, which uses the default sizes, or an object with
  // parameters.
  const char* json;
  Vec3 size;
  bool torus;  // faces point away from the ring, not from the centre
};

class RenderShapeMeshes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RenderShapeMeshes, AreSoundFaceOutwardsAndHaveTheirSize) {
  const ShapeCase& c = GetParam();
  MeshData m = MakeShape(Json::parse(c.json));
  EXPECT_EQ(m.Problem(), "");
  // Without triangles the loop below would find nothing wrong and the test would pass, so this
  // stops it.
  ASSERT_GT(m.TriangleCount(), 0u);
  // The loop looks up normals with position indices, so the two arrays must match in length first.
  ASSERT_EQ(m.normals.size(), m.positions.size());
  Bounds b = m.LocalBounds();
  EXPECT_NEAR(b.size.x, c.size.x, 1e-3f);
  EXPECT_NEAR(b.size.y, c.size.y, 1e-3f);
  EXPECT_NEAR(b.size.z, c.size.z, 1e-3f);
  // A torus case must be written as an object, since value() looks up a key in it; the radius is
  // 0.4 when left out.
  const float ring = c.torus ? Json::parse(c.json).value("radius", 0.4f) : 0;
  int inward = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    Vec3 a = m.positions[m.indices[i]], p = m.positions[m.indices[i + 1]], q = m.positions[m.indices[i + 2]];
    // Only the direction matters, so the normal is not scaled to unit length. A triangle without
    // area gives a zero vector and is counted as inward by the <= below.
    Vec3 n = glm::cross(p - a, q - a);
    Vec3 centroid = (a + p + q) / 3.0f;
    // For the closed shapes around a centre, outward means away from the middle of the bounds.
    // That fails for a torus, whose inner faces look towards its middle.
    Vec3 from = b.center;
    if (c.torus) {
      Vec2 flat(centroid.x, centroid.z);
      // This finds the nearest point on the ring's centre line. With radius 1, a centroid at 0.8,
      // 0.1, 0 gives 1, 0, 0, so outward there is -0.2, 0.1, 0, towards the hole. The length check
      // avoids normalising a zero vector.
      flat = glm::length(flat) > 1e-6f ? glm::normalize(flat) * ring : flat;
      from = Vec3(flat.x, 0, flat.y);
    }
    // One triangle can add to the count twice, for its winding and for its stored normal, which
    // does no harm as the total must be zero.
    if (glm::dot(n, centroid - from) <= 0) ++inward;
    // Stored normals (for CPU-side users) lean the same way as the face.
    if (glm::dot(m.normals[m.indices[i]], n) <= 0) ++inward;
  }
  EXPECT_EQ(inward, 0) << "triangles wound the wrong way";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RenderShapeMeshes,
    ::testing::Values(ShapeCase{R"("box")", {1, 1, 1}, false},
                      ShapeCase{R"({"shape": "box", "size": [2, 1, 3]})", {2, 1, 3}, false},
                      ShapeCase{R"("sphere")", {1, 1, 1}, false},
                      ShapeCase{R"({"shape": "sphere", "radius": 2, "segments": 8, "rings": 4})", {4, 4, 4}, false},
                      ShapeCase{R"("cylinder")", {1, 2, 1}, false}, ShapeCase{R"("cone")", {1, 1, 1}, false},
                      ShapeCase{R"("capsule")", {1, 2, 1}, false},
                      ShapeCase{R"({"shape": "torus", "radius": 1, "tube": 0.25, "segments": 24, "sides": 12})",
                                {2.5f, 0.5f, 2.5f},
                                true},
                      ShapeCase{R"("saucer")", {1, 0.16f + 0.16f - 0.008f, 1}, false}));

TEST(RenderShapeMeshes, SaucerHasAHullAndADome) {
  MeshData m = shapes::Saucer();
  // The order of the parts is fixed, hull first and dome second, and material slots rely on it.
  std::vector<SubMesh> parts = m.SubMeshes();
  ASSERT_EQ(parts.size(), 2u);
  // The start values lie far below any vertex, so the first one read replaces them.
  float hullTop = -1e9f, domeTop = -1e9f;
  const SubMesh& hull = parts[0];
  const SubMesh& dome = parts[1];
  // A part is a range of the index list and not of the vertices, so each position is reached
  // through its index.
  for (uint32_t i = hull.firstIndex; i < hull.firstIndex + hull.indexCount; ++i)
    hullTop = std::max(hullTop, m.positions[m.indices[i]].y);
  for (uint32_t i = dome.firstIndex; i < dome.firstIndex + dome.indexCount; ++i)
    domeTop = std::max(domeTop, m.positions[m.indices[i]].y);
  EXPECT_GT(domeTop, hullTop + 0.1f);
}

TEST(RenderShapeMeshes, ShapesAreFacetedUnlessSmoothIsAskedFor) {
  // The two spheres differ only in the last argument, which asks for smooth shading.
  MeshData flat = shapes::Sphere(0.5f, 12, 8, false), smooth = shapes::Sphere(0.5f, 12, 8, true);
  EXPECT_TRUE(flat.faceted);
  EXPECT_FALSE(smooth.faceted);
  EXPECT_TRUE(MakeShape(Json::parse(R"({"shape": "torus"})")).faceted);
  EXPECT_FALSE(MakeShape(Json::parse(R"({"shape": "torus", "smooth": true})")).faceted);
  for (size_t i = 0; i < smooth.VertexCount(); ++i) {
    // The sphere is centred on the origin, so a smooth normal is the direction of its own vertex.
    // A dot product of 1 shows that both agree.
    EXPECT_NEAR(glm::dot(smooth.normals[i], glm::normalize(smooth.positions[i])), 1.0f, 1e-3f);
  }
}

TEST(RenderShapeMeshes, BadDescriptionsAreRefusedWithTheReason) {
  struct Bad {
    const char* json;
    // A piece of the error text that names what was wrong, so a refusal for some other reason does
    // not pass.
    const char* says;
  };
  // The cases cover an unknown name, a count that is too large, a wrong type, a negative length,
  // and a value that is neither a name nor an object.
  const Bad cases[] = {{R"("pyramid")", "unknown mesh shape"},
                       {R"({"shape": "sphere", "segments": 100000})", "segments"},
                       {R"({"shape": "box", "size": "big"})", "size"},
                       {R"({"shape": "torus", "radius": -1})", "radius"},
                       {R"(42)", "shape name"}};
  for (const Bad& b : cases) {
    try {
      MakeShape(Json::parse(b.json));
      ADD_FAILURE() << b.json << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
    }
  }
}

TEST(RenderMeshAssets, TheSameDescriptionGivesTheSameSharedMesh) {
  MeshRef a = Meshes::Get(Json::parse(R"({"shape": "torus", "segments": 12})"));
  // The keys come in another order here. The parsed content identifies a mesh, not the text, so
  // both calls must return the same object.
  MeshRef b = Meshes::Get(Json::parse(R"({"segments": 12, "shape": "torus"})"));
  MeshRef c = Meshes::Shape("torus");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Twelve segments are fewer than the default, which proves that the parameter reached the shape.
  EXPECT_LT(a->data.TriangleCount(), c->data.TriangleCount());
  MeshData tri;
  tri.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  tri.indices = {0, 1, 2};
  // Create registers the mesh under its name, and Get then finds it by that string alone.
  MeshRef made = Meshes::Create("test-triangle", tri);
  EXPECT_EQ(Meshes::Get(Json("test-triangle")), made);
  EXPECT_EQ(made->description, Json("test-triangle"));
  // Index 5 points past the three vertices, so the mesh is refused when it is made rather than
  // when it is drawn.
  tri.indices = {0, 1, 5};
  EXPECT_THROW(Meshes::Create("broken", tri), std::invalid_argument);
}

TEST(RenderMeshAssets, RoundShapesComeWithCoarserVersions) {
  MeshRef torus = Meshes::Get(Json::parse(R"({"shape": "torus", "segments": 32, "sides": 12, "radius": 2})"));
  // The lines below follow this pointer, so the test has to end here if it is null.
  ASSERT_NE(torus->coarser, nullptr);
  EXPECT_LT(torus->coarser->data.TriangleCount(), torus->data.TriangleCount());
  // Same size and parts, so swapping them is not seen.
  EXPECT_NEAR(torus->coarser->bounds.size.x, torus->bounds.size.x, 1e-3f);
  // A coarser version needs the same number of parts, or the second material would have nothing to
  // apply to.
  EXPECT_EQ(Meshes::Shape("saucer")->coarser->data.SubMeshes().size(), 2u);
  EXPECT_EQ(Meshes::Shape("box")->coarser, nullptr);
  // Each version links to the next coarser one and the last link is null. The chain must end
  // before the shape gets too crude, at 40 triangles or more.
  MeshRef coarsest = Meshes::Shape("sphere");
  while (coarsest->coarser) coarsest = coarsest->coarser;
  EXPECT_GE(coarsest->data.TriangleCount(), 40u);
}

TEST(RenderMeshAssets, InlineMeshObjectsAreRead) {
  // No normals are given, so they are worked out from the winding: the cross product of 0, 1, 0
  // and 1, 0, 0 is 0, 0, -1.
  MeshRef m = Meshes::Get(Json::parse(R"({"positions": [[0,0,0],[0,1,0],[1,0,0]], "indices": [0,1,2]})"));
  ASSERT_EQ(m->data.VertexCount(), 3u);
  // Clockwise seen from -Z: the normal faces the default camera.
  EXPECT_NEAR(m->data.normals[0].z, -1, 1e-5f);
  EXPECT_THROW(Meshes::Get(Json::parse(R"({"positions": [[0,0,0]], "indices": [0, 1, 2]})")), std::invalid_argument);
  EXPECT_THROW(Meshes::Get(Json("../outside.json")), std::invalid_argument);
}

}  // namespace
