// A mesh renderer whose mesh bends by blend shapes: each shape moves the vertices by its deltas,
// in proportion to its weight (0 none .. 100 fully). A shape gives per-vertex deltas, or a
// scale and an offset applied to every vertex (handy in data files for squash and stretch).
#pragma once

#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace platform {

struct BlendShape {
  std::string name;
  std::vector<Vec3> deltas;  // one per vertex of the mesh, or empty
  Vec3 scale{1, 1, 1};       // adds position * (scale - 1)
  Vec3 offset{0, 0, 0};      // adds this to every vertex

  static void Describe(TypeBuilder<BlendShape>& t);
};

class DeformableMesh : public MeshRenderer {
 public:
  std::vector<BlendShape> blendShapes;
  std::vector<float> weights;  // per shape, 0..100

  int BlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  // -1 when there is no shape of that name.
  int BlendShapeIndex(const std::string& name) const;
  // Clamped to 0..100. An index out of range is an error in the caller: logged, nothing changes.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;

  // The mesh as the weights bend it now.
  MeshRef DrawnMesh() const override;

  static void Describe(TypeBuilder<DeformableMesh>& t);
 private:
  mutable std::shared_ptr<Mesh> deformed_;
  mutable MeshRef builtFrom_;
  mutable std::vector<float> builtWeights_;
  mutable bool warnedSize_ = false;
};

}  // namespace platform
