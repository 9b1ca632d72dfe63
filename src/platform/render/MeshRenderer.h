// Draws a mesh with a material at its object's place. A mesh with several submeshes takes one
// material per submesh from `materials`; submeshes without one use `material`.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  MeshRef mesh;
  MaterialRef material;
  std::vector<MaterialRef> materials;  // per submesh, optional
  bool visible = true;

  // This renderer's own material: the shared one is copied on first use, so changing it
  // changes this object only.
  platform::Material& Material();
  const MaterialRef& SharedMaterial() const { return material; }
  void SetMaterial(MaterialRef m);
  // What submesh `index` is drawn with (never null).
  const MaterialRef& MaterialFor(size_t submesh) const;

  // The mesh drawn: the shared mesh, or a component's own changed copy.
  virtual MeshRef DrawnMesh() const { return mesh; }
  // The world-space box around the drawn mesh, axis-aligned.
  Bounds WorldBounds() const;
  bool ShouldDraw() const { return visible && IsActiveAndEnabled() && DrawnMesh() != nullptr; }

  static void Describe(TypeBuilder<MeshRenderer>& t);
 private:
  bool ownsMaterial_ = false;
};

}  // namespace platform
