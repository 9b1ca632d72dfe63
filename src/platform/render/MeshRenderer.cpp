/*
 * Picks what a mesh is drawn with and its world box; `ownsMaterial_` tells whether `material` is a
 * private copy, which Material() makes and SetMaterial() gives up.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Registry.h"
namespace platform {

platform::Material& MeshRenderer::Material() {
  if (!ownsMaterial_ || !material) {
    material = std::make_shared<platform::Material>(material ? *material : *Materials::Default());
    ownsMaterial_ = true;
  }
  return *material;
}

void MeshRenderer::SetMaterial(MaterialRef m) {
  material = std::move(m);
  ownsMaterial_ = false;
}

const MaterialRef& MeshRenderer::MaterialFor(size_t submesh) const {
  if (submesh < materials.size() && materials[submesh]) return materials[submesh];
  if (material) return material;
  // Static, since the method returns a reference: a local here would be gone by the time the
  // caller read it.
  static const MaterialRef fallback = Materials::Default();
  return fallback;
}

Bounds MeshRenderer::WorldBounds() const {
  MeshRef m = DrawnMesh();
  if (!m) return {transform().Position(), Vec3(0)};
  return m->bounds.Transformed(transform().LocalToWorld());
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) { QUORVEL_FIELDS(t, mesh, material, materials, visible); }

}  // namespace platform
