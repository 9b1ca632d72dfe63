// The renderer's sky: the slow gradient and nebula drawn into a cube map once, the sky dome
// drawn from it each frame with the stars on top.
#include "platform/render/GlRenderer.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"

namespace platform {

using gl::SetColor3;

// Redraws the cube map when it is missing or one of the sixteen keyed values has changed.
// Rotation, exposure and the star settings stay out of the key because DrawSky applies them each
// frame. After a bake the viewport is still 256 by 256 and depth test, blending and culling are
// off, so the next pass must set what it needs.
void GlRenderer::BakeSky(const SkyMaterial& sky) {
  std::vector<float> key = {sky.topColor.r,     sky.topColor.g,     sky.topColor.b,     sky.horizonColor.r,
                            sky.horizonColor.g, sky.horizonColor.b, sky.bottomColor.r,  sky.bottomColor.g,
                            sky.bottomColor.b,  sky.nebulaColor.r,  sky.nebulaColor.g,  sky.nebulaColor.b,
                            sky.nebulaColor2.r, sky.nebulaColor2.g, sky.nebulaColor2.b, sky.nebulaStrength};
  if (skyCube_ && key == skyKey_) return;
  skyKey_ = key;
  constexpr int kSize = 256;
  if (!skyCube_) {
    glGenTextures(1, &skyCube_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, skyCube_);
    for (GLenum f = 0; f < 6; ++f) {
      glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    }
    // No mipmaps are made, and the default minifying filter expects them: without this the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &skyFbo_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, skyFbo_);
  glViewport(0, 0, kSize, kSize);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyBake_.Use();
  SetColor3(skyBake_.Loc("uTop"), sky.topColor);
  SetColor3(skyBake_.Loc("uHorizon"), sky.horizonColor);
  SetColor3(skyBake_.Loc("uBottom"), sky.bottomColor);
  SetColor3(skyBake_.Loc("uNebula"), sky.nebulaColor);
  SetColor3(skyBake_.Loc("uNebula2"), sky.nebulaColor2);
  glUniform1f(skyBake_.Loc("uNebulaStrength"), sky.nebulaStrength);
  GLint face = skyBake_.Loc("uFace");
  glBindVertexArray(emptyVao_);
  const GLenum one = GL_COLOR_ATTACHMENT0;
  glDrawBuffers(1, &one);
  // f picks both the attached face and the shader's direction, so GL's face order must match the
  // uFace branches: f = 2 is +Y, where the shader uses (uv.x, 1, uv.y).
  for (GLint f = 0; f < 6; ++f) {
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                           static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), skyCube_, 0);
    glUniform1i(face, f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Samples skyCube_, so BakeSky has to run first.
void GlRenderer::DrawSky(const Camera& cam) {
  const SkyMaterial& sky = RenderSettings::Current().sky;
  sky_.Use();
  // The sky turns about +Y: a world direction (x, z) is looked up at (c x - s z, s x + c z).
  float turn = glm::radians(sky.rotation);
  float c = std::cos(turn), s = std::sin(turn);
  // At 90 degrees c = 0 and s = 1, so the first column sends world +X to +Z in the cube map.
  glm::mat3 skyTurn(c, 0, s, 0, 1, 0, -s, 0, c);  // columns
  glm::mat3 basis = skyTurn * glm::mat3_cast(cam.transform().Rotation());
  glUniformMatrix3fv(sky_.Loc("uBasis"), 1, GL_FALSE, glm::value_ptr(basis));
  // An orthographic camera has no angle of view, so 60 degrees stands in. The clamp keeps the
  // tangent positive and finite; it would blow up at 180.
  float fov = cam.orthographic ? 60.0f : std::clamp(cam.fieldOfView, 1.0f, 179.0f);
  float t = std::tan(glm::radians(fov) / 2);
  glUniform2f(sky_.Loc("uTan"), t * cam.Aspect(), t);
  SetColor3(sky_.Loc("uStar"), sky.starColor);
  glUniform1i(sky_.Loc("uCube"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_CUBE_MAP, skyCube_);
  glUniform2f(sky_.Loc("uParams"), Clamp01(sky.starDensity), sky.exposure);
  // Drawn at the far plane behind the solids: only uncovered pixels pay for the sky.
  glDepthFunc(GL_LEQUAL);
  // The vertex shader places the sky at depth exactly 1, which LESS would reject against a buffer
  // cleared to 1. Depth writes stay off on return, so a later depth clear or solid draw must turn
  // them on again.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

}  // namespace platform
