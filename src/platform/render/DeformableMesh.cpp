/*
 * Bends a copy of the mesh by the weighted blend shapes and hands it out for drawing. DrawnMesh
 * does the work when asked and caches the result with the mesh and weights it came from, so a
 * still pose costs only a comparison.
 */
#include "platform/render/DeformableMesh.h"

#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace platform {

int DeformableMesh::BlendShapeIndex(const std::string& name) const {
  for (size_t i = 0; i < blendShapes.size(); ++i) {
    if (blendShapes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void DeformableMesh::SetBlendShapeWeight(int index, float weight) {
  if (index < 0 || index >= BlendShapeCount()) {
    log::Error(
        Str("DeformableMesh on '", object().name, "': no blend shape ", index, " (it has ", BlendShapeCount(), ")"));
    return;
  }
  // The weight list may be shorter than the shape list; missing entries count as 0.
  if (weights.size() < blendShapes.size()) weights.resize(blendShapes.size(), 0);
  weights[static_cast<size_t>(index)] = Clamp(weight, 0, 100);
}

float DeformableMesh::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= weights.size()) return 0;
  return weights[static_cast<size_t>(index)];
}

MeshRef DeformableMesh::DrawnMesh() const {
  if (!mesh) return nullptr;
  bool any = false;
  // With no weight above zero the shared mesh itself is returned and nothing is copied.
  for (size_t i = 0; i < weights.size() && i < blendShapes.size(); ++i) any = any || weights[i] > 0;
  if (!any) return mesh;
  if (deformed_ && builtFrom_ == mesh && builtWeights_ == weights) return deformed_;

  MeshData d = mesh->data;
  const size_t n = d.positions.size();
  for (size_t s = 0; s < blendShapes.size() && s < weights.size(); ++s) {
    // Clamped again because `weights` is public and can be filled without SetBlendShapeWeight.
    float w = Clamp(weights[s], 0, 100) / 100.0f;
    if (w <= 0) continue;
    const BlendShape& shape = blendShapes[s];
    bool useDeltas = !shape.deltas.empty();
    if (useDeltas && shape.deltas.size() != n) {
      // Logged once per object, since this can run again whenever a weight changes.
      if (!warnedSize_) {
        log::Error(Str("DeformableMesh on '", object().name, "': blend shape '", shape.name, "' has ",
                       shape.deltas.size(), " deltas for ", n, " vertices; its deltas are ignored"));
        warnedSize_ = true;
      }
      useDeltas = false;
    }
    for (size_t v = 0; v < n; ++v) {
      const Vec3& base = mesh->data.positions[v];
      // Measured from the undeformed position, so shapes add up independently of their order. A y
      // scale of 1.2 on y = 2 gives 0.4, and a weight of 50 moves the vertex by 0.2.
      Vec3 delta = base * (shape.scale - Vec3(1)) + shape.offset;
      if (useDeltas) delta += shape.deltas[v];
      d.positions[v] += delta * w;
    }
  }
  d.RecalculateNormals();
  if (!deformed_) deformed_ = std::make_shared<Mesh>();
  deformed_->description = mesh->description;
  // The same Mesh object is refilled, so holders of an earlier returned pointer see the new shape.
  deformed_->Set(std::move(d));
  builtFrom_ = mesh;
  builtWeights_ = weights;
  return deformed_;
}

void BlendShape::Describe(TypeBuilder<BlendShape>& t) { QUORVEL_FIELDS(t, name, deltas, scale, offset); }

void DeformableMesh::Describe(TypeBuilder<DeformableMesh>& t) {
  t.FieldsOf<MeshRenderer>();
  QUORVEL_FIELDS(t, blendShapes, weights);
}

}  // namespace platform
