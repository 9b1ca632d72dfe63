// Makes a deformable mesh breathe: one blend-shape weight eases up to a maximum and back to 0,
// forever, from the scene start (the start line does not hold it).
#pragma once

#include "platform/core/Component.h"
#include "platform/render/DeformableMesh.h"
#include "play/obstacles/ShapeCurve.h"

namespace game {

class BlendShapeAnimator : public platform::Component {
 public:
  int blendShapeIndex = 0;
  float maxBlendShapeValue = 100;
  float animationSpeed = 1;   // each half of the cycle lasts 1 / animationSpeed seconds
  ShapeCurve animationCurve;  // shape of each half; the smooth ease unless set

  void Awake() override;
  void Start() override;

  platform::Routine AnimateBlendShape();
  platform::Routine AnimateToValue(float targetValue);

  platform::DeformableMesh* Mesh() const { return mesh_.Get(); }

  static void Describe(platform::TypeBuilder<BlendShapeAnimator>& t);
 private:
  platform::Handle<platform::DeformableMesh> mesh_;  // this object's, else the first child's
};

}  // namespace game
