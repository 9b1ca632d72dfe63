// Blend shapes bend a mesh in proportion to their weights.
#include "RenderTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/DeformableMesh.h"

using namespace platform;

namespace {

using RenderBlendShapes = rendertest::RenderWorld;

// Shape 0 lifts every vertex by 2 and shape 1 only scales, so a test can tell the two apart by the
// centre and the size of the bounds. The tests address them by these indices.
DeformableMesh* MakeBlob(World& world) {
  auto* d = world.CreateObject("Blob")->AddComponent<DeformableMesh>();
  d->mesh = Meshes::Shape("box");
  BlendShape lift;
  lift.name = "lift";
  // There has to be one delta for each vertex; the last test breaks this rule on purpose.
  lift.deltas.assign(d->mesh->data.VertexCount(), Vec3(0, 2, 0));
  BlendShape squash;
  squash.name = "squash";
  squash.scale = {1.5f, 0.5f, 1.5f};
  d->blendShapes = {lift, squash};
  return d;
}

TEST_F(RenderBlendShapes, WeightsMoveTheVerticesInProportion) {
  DeformableMesh* d = MakeBlob(world);
  EXPECT_EQ(d->BlendShapeCount(), 2);
  EXPECT_EQ(d->DrawnMesh(), d->mesh) << "no weight: the shared mesh is drawn";
  struct Case {
    float lift, squash;
    Vec3 centre, size;
  };
  // Weights are percentages. In the fourth row a lift of 25 moves the centre by 0.25 * 2 = 0.5,
  // and a squash of 50 goes halfway from 1 to 1.5 and from 1 to 0.5, giving 1.25 and 0.75.
  const Case cases[] = {{50, 0, {0, 1, 0}, {1, 1, 1}},
                        {100, 0, {0, 2, 0}, {1, 1, 1}},
                        {0, 100, {0, 0, 0}, {1.5f, 0.5f, 1.5f}},
                        {25, 50, {0, 0.5f, 0}, {1.25f, 0.75f, 1.25f}},
                        {150, -10, {0, 2, 0}, {1, 1, 1}}};  // clamped to 0..100
  // The cases run on one component in turn, so each result must be worked out from the shared
  // mesh; bending the previous result again would add up.
  for (const Case& c : cases) {
    d->SetBlendShapeWeight(0, c.lift);
    d->SetBlendShapeWeight(1, c.squash);
    Bounds b = d->DrawnMesh()->bounds;
    EXPECT_NEAR(b.center.y, c.centre.y, 1e-4f);
    EXPECT_NEAR(b.size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(b.size.y, c.size.y, 1e-4f);
    // The object sits at the origin, so the world bounds show the same lift as the mesh.
    EXPECT_NEAR(d->WorldBounds().center.y, c.centre.y, 1e-4f);
  }
  // These read back the last case, 150 and -10: the stored weights are clamped, not just the drawn
  // result.
  EXPECT_FLOAT_EQ(d->GetBlendShapeWeight(0), 100);
  EXPECT_FLOAT_EQ(d->GetBlendShapeWeight(1), 0);
  // The shared mesh itself never moves.
  EXPECT_NEAR(d->mesh->bounds.center.y, 0, 1e-6f);
}

TEST_F(RenderBlendShapes, ABentMeshIsRebuiltOnlyWhenWeightsChange) {
  DeformableMesh* d = MakeBlob(world);
  d->SetBlendShapeWeight(0, 30);
  MeshRef first = d->DrawnMesh();
  // The number is copied out, so the later comparison holds even if a rebuild writes into the same
  // mesh object.
  uint64_t version = first->version;
  EXPECT_EQ(d->DrawnMesh()->version, version);
  d->SetBlendShapeWeight(0, 60);
  EXPECT_NE(d->DrawnMesh()->version, version);
}

TEST_F(RenderBlendShapes, MistakesAreReportedNotApplied) {
  DeformableMesh* d = MakeBlob(world);
  LogCapture log;
  d->SetBlendShapeWeight(5, 50);
  EXPECT_EQ(log.Count(LogLevel::Error, "no blend shape 5"), 1);
  // Reading an index out of range gives 0 rather than failing.
  EXPECT_EQ(d->GetBlendShapeWeight(5), 0);
  // Three deltas no longer match the vertex count, so the whole shape is skipped when the mesh is
  // built, even at full weight.
  d->blendShapes[0].deltas.resize(3);
  d->SetBlendShapeWeight(0, 100);
  EXPECT_NEAR(d->DrawnMesh()->bounds.center.y, 0, 1e-5f);
  EXPECT_EQ(log.Count(LogLevel::Error, "deltas are ignored"), 1);
  EXPECT_EQ(d->BlendShapeIndex("squash"), 1);
  EXPECT_EQ(d->BlendShapeIndex("nope"), -1);
}

}  // namespace
