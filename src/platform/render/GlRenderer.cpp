/*
 * Draws a world through its first enabled camera into offscreen targets. RenderScene sets the
 * order: size the targets, draw solids, then the sky, then blended surfaces, particles and debug
 * lines, resolve multisampling and hand over to Composite. DrawMeshes culls and sorts into two
 * lists, and DrawBatches turns neighbouring entries that match into instanced draws. viewProj_ and
 * meshFrame_ are set once a frame and read by the later steps, while the scratch vectors are
 * refilled by each user. Steps that change GL state such as culling, depth test or winding put it
 * back, because the next step relies on it.
 */
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"

namespace platform {
namespace {

using gl::SetColor3;
using gl::SetVec3;
Vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// Planes of the view volume from a view-projection matrix, pointing inwards.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
  // glm stores columns, so m[column][i] over the four columns gathers row i. Adding a row to the
  // last one, or subtracting it, gives the plane where that clip coordinate equals -w or +w.
  auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  return {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

// Tests only the box corner farthest along each plane's inward normal: if even that one is behind
// the plane, the whole box is. A box near a corner of the view can lie outside without being
// behind any single plane; it counts as visible, which costs a draw but never loses an object.
bool Outside(const std::array<Vec4, 6>& planes, const Bounds& b) {
  Vec3 lo = b.Min(), hi = b.Max();
  for (const Vec4& p : planes) {
    Vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
    if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return true;
  }
  return false;
}

// One side of the 3D scene for a window side of `side` pixels.
int SceneSide(int side, float scale) {
  // Rounds to the nearest pixel: 1921 at scale 0.5 is 960.5 and gives 961. The minimum of 1 keeps
  // a tiny window from asking for an empty target.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
}

template <typename T>
T* FirstEnabled(const std::vector<T*>& list) {
  for (T* t : list) {
    if (t->enabled()) return t;
  }
  return nullptr;
}

// One pass of the edge filter: how it reads the scene's texels, then what it does with them.
std::string EdgeSource(const char* pass) { return std::string(glsl::kEdgeTaps) + glsl::kEdgeTest + pass; }

}  // namespace

// Needs a current GL context with its function table set. Only the two quad programs decide
// ready_; the others are registered here and built later.
GlRenderer::GlRenderer(bool gles, int samples, bool edgeSmoothing, float scale)
    : gles_(gles), edgeSmoothing_(edgeSmoothing) {
  SetRenderScale(scale);
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  // Zero means no multisampling. A request of 8 on a driver that allows 4 gives 4; a request of 1,
  // or a driver limit of 1, ends as 0.
  samples_ = samples > 1 ? std::min(samples, static_cast<int>(most)) : 0;
  if (samples_ < 2) samples_ = 0;
  // Bit 0 marks the plain mesh program as already dealt with, since it is registered below;
  // UseMeshProgram then builds only the other variants itself.
  meshProgramsTried_ = 1;
  // What every frame draws (its quads) is built now; the rest when a frame first draws it, or one
  // a frame once the first frame is out (see BuildWaiting). A splash (no camera, nothing to
  // finish) draws quads alone.
  ready_ = quad_.Build("quad", glsl::kQuadVertex, glsl::kQuadFragment, gles) &&
           solidQuad_.Build("solid quad", glsl::kQuadVertex, glsl::kSolidQuadFragment, gles);
  edges_.BuildLater("edges", glsl::kFullscreenVertex, EdgeSource(glsl::kEdgeSmoothFragment), gles);
  edgeMarks_.BuildLater("edge marks", glsl::kFullscreenVertex, EdgeSource(glsl::kEdgeMarkFragment), gles);
  meshPrograms_[0].BuildLater("mesh", glsl::kMeshVertex, glsl::kMeshFragment, gles);
  sky_.BuildLater("sky", glsl::kSkyVertex, glsl::kSkyFragment, gles);
  skyBake_.BuildLater("sky cube", glsl::kFullscreenVertex, glsl::kSkyBakeFragment, gles);
  particles_.BuildLater("particles", glsl::kParticleVertex, glsl::kParticleFragment, gles);
  lines_.BuildLater("lines", glsl::kLineVertex, glsl::kLineFragment, gles);
  downsample_.BuildLater("downsample", glsl::kFullscreenVertex, glsl::kDownsampleFragment, gles);
  blur_.BuildLater("blur", glsl::kFullscreenVertex, glsl::kBlurFragment, gles);
  texelBlur_.BuildLater("texel blur", glsl::kFullscreenVertex, glsl::kTexelBlurFragment, gles);
  composite_.BuildLater("bloom mix", glsl::kFullscreenVertex, glsl::kCompositeFragment, gles);
  upsample_.BuildLater("bloom add", glsl::kFullscreenVertex, glsl::kUpsampleFragment, gles);
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceVbo_);
  // OpenGL ES 3 filters across cube edges without being asked and does not know this switch.
  if (!gles) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);

  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glGenBuffers(1, &quadIbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  // A vertex array remembers its index buffer, so this binding has to follow the binding of
  // quadVao_. The vertex buffer is remembered per attribute, by the pointer calls below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  // Eight floats a vertex, in groups of 2, 2 and 4 that start at floats 0, 2 and 4.
  constexpr GLsizei kQuadStride = 8 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kQuadStride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kQuadStride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kQuadStride, reinterpret_cast<const void*>(4 * sizeof(float)));

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleVbo_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  // Particles are quads too and share the one index buffer, so growing it serves both vertex
  // arrays.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  constexpr GLsizei kParticleStride = 10 * sizeof(float);
  // The sizes add up to the 10 floats of the stride, with byte offsets 0, 12, 20 and 36.
  // DrawParticles must write its vertices in this order.
  const GLint sizes[4] = {3, 2, 4, 1};
  size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kParticleStride, reinterpret_cast<const void*>(offset));
    offset += static_cast<size_t>(sizes[a]) * sizeof(float);
  }

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  constexpr GLsizei kLineStride = 7 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kLineStride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kLineStride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  // Room for 256 quads, or 1536 indices, to begin with; it binds quadVao_, so that must exist by
  // now.
  EnsureQuadIndices(256);
}

// Builds at most one program a call, the first still waiting in this order, so the cost is spread
// over several frames. Once none is waiting, it does nothing.
void GlRenderer::BuildWaiting() {
  for (const gl::Program* p : {&edgeMarks_, &edges_, &meshPrograms_[0], &sky_, &skyBake_, &particles_, &lines_,
                               &downsample_, &texelBlur_, &blur_, &composite_, &upsample_}) {
    if (p->Waiting()) {
      p->Ensure();
      return;
    }
  }
}

// The context these objects were made in must be current here, as GlRenderService::Close arranges.
GlRenderer::~GlRenderer() {
  GLuint vaos[] = {emptyVao_, quadVao_, particleVao_, lineVao_};
  glDeleteVertexArrays(4, vaos);
  GLuint buffers[] = {quadVbo_, particleVbo_, lineVbo_, quadIbo_, instanceVbo_};
  glDeleteBuffers(5, buffers);
  if (skyCube_) glDeleteTextures(1, &skyCube_);
  if (skyFbo_) glDeleteFramebuffers(1, &skyFbo_);
}

void GlRenderer::EnsureQuadIndices(size_t quads) {
  if (quads <= quadIboCapacity_) return;
  // At least doubles, so slow growth does not refill the buffer each time: asking for 300 with
  // room for 256 gives 512, while asking for 600 gives 600.
  size_t n = std::max(quads, quadIboCapacity_ * 2);
  std::vector<uint32_t> idx;
  idx.reserve(n * 6);
  for (uint32_t q = 0; q < n; ++q) {
    uint32_t b = q * 4;
    // Quad 1 uses vertices 4 to 7 and gives 4, 5, 6 and 4, 6, 7. Its corners must be written in
    // order around the outline.
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  // The index buffer is part of each VAO that uses it; bind through one to refill it.
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  // No vertex array is bound afterwards, so callers must bind theirs after this call, not before.
  glBindVertexArray(0);
  quadIboCapacity_ = n;
}

// NaN and infinity become 1, as clamp would let NaN through; 0.1 becomes 0.25 and 2 becomes 1.
void GlRenderer::SetRenderScale(float scale) { scale_ = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f; }

// Remakes targets only when a size or the kind of frame has changed. A new render scale needs no
// flag of its own, because it shows up as a different scene size.
void GlRenderer::EnsureTargets(int w, int h, bool smoothing, bool flat) {
  const int sw = SceneSide(w, scale_), sh = SceneSide(h, scale_);
  if (scene_.width != sw || scene_.height != sh || flat_ != flat) {
    flat_ = flat;
    // Must run before scene_ is made: if it fails, samples_ drops to 0 for good, and scene_ then
    // gets the depth buffer that multisampled_ would have held.
    if (samples_ > 0 && !multisampled_.Make(sw, sh, 2, true, samples_)) {
      log::Warning("render: multisampling is not available; edges stay sharp");
      multisampled_.Release();
      samples_ = 0;
    }
    // A flat frame (a splash, say) needs neither the glow attachment nor depth: megabytes the
    // driver would clear and keep for nothing.
    scene_.Make(sw, sh, flat ? 1 : 2, !flat && samples_ == 0);
    for (gl::Target* glow : {&bloomA_, &bloomB_, &bloomC_, &bloomD_}) glow->Release();
    if (!flat) {
      // For a scene 1920 wide, the first pair of glow targets is 480 wide and the second 240. The
      // minimum of 1 covers very small scenes.
      int qw = std::max(1, sw / 4), qh = std::max(1, sh / 4);
      bloomA_.Make(qw, qh, 1, false);
      bloomB_.Make(qw, qh, 1, false);
      int ew = std::max(1, sw / 8), eh = std::max(1, sh / 8);
      bloomC_.Make(ew, eh, 1, false);
      bloomD_.Make(ew, eh, 1, false);
    }
  }
  // The edge filter stands in for multisampling and never runs together with it.
  smoothing_ = smoothing && samples_ == 0;
  const bool stretched = sw != w || sh != h;
  finishing_ = stretched || smoothing_;
  if (!finishing_) {
    frame_.Release();
  } else if (frame_.width != w || frame_.height != h || (frame_.depth != 0) != (smoothing_ && !stretched)) {
    // The edge filter marks the pixels it smooths in a depth buffer of the target it draws into.
    frame_.Make(w, h, 1, smoothing_ && !stretched);
  }
  if (!smoothing_ || !stretched) {
    smoothed_.Release();
  } else if (smoothed_.width != sw || smoothed_.height != sh) {
    // When the scene is both smoothed and stretched, smoothing has a target of its own at scene
    // size, with the depth buffer for the marks; frame_ then has none.
    smoothed_.Make(sw, sh, 1, true);
  }
}

void GlRenderer::SetFrameUniforms(const gl::Program& p, const Camera& cam) {
  const RenderSettings& rs = RenderSettings::Current();
  glUniformMatrix4fv(p.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
  SetVec3(p.Loc("uCamPos"), cam.transform().Position());
  // 0 turns fog off, "exp" is 2, "exp2" is 3, and any other text counts as 1.
  float mode = !rs.fog ? 0.0f : rs.fogMode == "exp" ? 2.0f : rs.fogMode == "exp2" ? 3.0f : 1.0f;
  glUniform4f(p.Loc("uFog"), mode, rs.fogStart, rs.fogEnd, rs.fogDensity);
  SetColor3(p.Loc("uFogColor"), rs.fogColor);
}

void GlRenderer::BeginPasses() {
  if (!timePasses_) return;
  // GL commands run later than they are issued; waiting for them here keeps one pass's work out of
  // the next one's time. This stalls the GPU, so it happens only when timing is on.
  glFinish();
  passStart_ = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void GlRenderer::EndPass(RenderPass pass, RenderStats& stats) {
  if (!timePasses_) return;
  const double start = passStart_;
  // Waits for the pass to finish and restarts the clock at once, so the passes follow each other
  // without gaps.
  BeginPasses();
  stats.passMs[static_cast<int>(pass)] += static_cast<float>((passStart_ - start) * 1000);
}

void GlRenderer::RenderScene(World& world, int width, int height, RenderStats& stats) {
  // Reset first, because the passes add to these numbers rather than set them.
  stats = {};
  BeginPasses();
  Camera* cam = FirstEnabled(world.FindAllActive<Camera>());
  // Without a camera the scene is one flat colour: nothing to smooth.
  EnsureTargets(width, height, cam && edgeSmoothing_, !cam);
  const RenderSettings& rs = RenderSettings::Current();
  const bool sky = cam && cam->clearToSky && rs.skyEnabled;
  if (sky) BakeSky(rs.sky);

  // A flat frame's one colour is the same multisampled or not: it goes straight into scene_.
  const bool multisampling = samples_ > 0 && !flat_;
  const gl::Target& target = multisampling ? multisampled_ : scene_;
  target.Bind();
  // Clearing obeys the write masks: with depth writes still off, the depth clear below would do
  // nothing.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const float farDepth = 1;
  // The sky writes colour and glow wherever no solid does: clearing them first would be wasted.
  if (!sky) {
    Color clear = cam ? cam->clearColor : Color{0, 0, 0, 1};
    const float clearColor[4] = {clear.r, clear.g, clear.b, 1};
    const float black[4] = {0, 0, 0, 1};
    glClearBufferfv(GL_COLOR, 0, clearColor);
    if (!flat_) glClearBufferfv(GL_COLOR, 1, black);
  }
  if (!flat_) glClearBufferfv(GL_DEPTH, 0, &farDepth);

  if (cam) {
    // Set before any drawing: culling, the mesh and particle uniforms and the debug lines all read
    // it.
    viewProj_ = cam->ViewProjection();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    DrawMeshes(world, *cam, stats);
    EndPass(RenderPass::Meshes, stats);
    if (sky) DrawSky(*cam);
    EndPass(RenderPass::Sky, stats);
    // See-through surfaces after the sky, far to near, so they blend over what is behind.
    glEnable(GL_BLEND);
    // Blended surfaces are still hidden by solids in front of them, but without depth writes they
    // do not hide each other.
    glDepthMask(GL_FALSE);
    DrawBatches(transparent_, true, stats);
    DrawParticles(world, *cam, stats);
    DrawDebugLines(*cam);
    EndPass(RenderPass::Blended, stats);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
  }
  // Dropped even when there is no camera to draw them, or the list would grow without end.
  DebugDraw::Clear();
  if (multisampling) Resolve();
  EndPass(RenderPass::Finish, stats);
  // A frame without a camera has no glow attachment and no glow targets, so its bloom has to be 0.
  Composite(cam ? rs.bloomIntensity : 0, rs.bloomRadius, stats);
}

// Copies colour and glow one at a time, because a blit writes its single read buffer to every
// enabled draw buffer. Each output is given at its own index with GL_NONE at the other, as OpenGL
// ES requires.
void GlRenderer::Resolve() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
  for (int i = 0; i < 2; ++i) {
    const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
    const GLenum draw[2] = {i == 0 ? attachment : GL_NONE, i == 1 ? attachment : GL_NONE};
    glReadBuffer(attachment);
    glDrawBuffers(2, draw);
    glBlitFramebuffer(0, 0, scene_.width, scene_.height, 0, 0, scene_.width, scene_.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  // The draw buffer choice stays with the framebuffer, so both are enabled again for later drawing
  // into scene_.
  glDrawBuffers(2, both);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawMeshes(World& world, const Camera& cam, RenderStats& stats) {
  opaque_.clear();
  transparent_.clear();
  auto planes = FrustumPlanes(viewProj_);
  Vec3 camPos = cam.transform().Position();
  Vec3 camFwd = cam.transform().Forward();
  float near = std::max(cam.nearClip, 1e-3f);
  // Screen pixels per world unit at one unit of depth (perspective), or in all (orthographic).
  float halfHeight = cam.ScreenSize().y * 0.5f;
  // With a height of 1080, an orthographic size of 5 gives 540 / 5 = 108 pixels a unit; a 60
  // degree view gives 540 / tan 30, about 935 at depth 1. The clamps keep both divisors above
  // zero.
  float pixelsPerUnit = cam.orthographic
                            ? halfHeight / std::max(cam.orthographicSize, 1e-3f)
                            : halfHeight / std::tan(glm::radians(std::clamp(cam.fieldOfView, 1.0f, 179.0f)) / 2);
  for (MeshRenderer* r : world.FindAllActive<MeshRenderer>()) {
    if (!r->ShouldDraw() || !cam.cullingMask.Contains(r->object().Layer())) continue;
    MeshRef mesh = r->DrawnMesh();
    if (mesh->data.indices.empty()) continue;
    Mat4 model = r->transform().LocalToWorld();
    Bounds wb = mesh->bounds.Transformed(model);
    if (Outside(planes, wb)) {
      ++stats.meshesCulled;
      continue;
    }
    ++stats.meshesDrawn;
    // Small on screen: a coarser version of the shape looks the same and costs far less.
    float across = glm::length(wb.size) * 0.5f * pixelsPerUnit / std::max(glm::dot(wb.center - camPos, camFwd), near);
    if (cam.orthographic) across = glm::length(wb.size) * 0.5f * pixelsPerUnit;
    // The limits run 32, 12.8, 5.12 and so on. A size of 10 is below the first two and not the
    // third, so the mesh goes two steps coarser, if it has that many.
    for (float limit = 32; mesh->coarser && across < limit; limit *= 0.4f) mesh = mesh->coarser;
    const gl::GpuMesh& gpu = meshes_.Get(mesh);
    stats.triangles += static_cast<int>(mesh->data.TriangleCount());
    // A negative determinant means an odd number of flipped axes, such as a scale of (-1, 1, 1),
    // which reverses the winding of the triangles.
    bool mirrored = glm::determinant(glm::mat3(model)) < 0;
    for (size_t i = 0; i < gpu.submeshes.size(); ++i) {
      const MaterialRef& m = r->MaterialFor(i);
      // Keeps bare pointers to the GPU mesh and the material, so both must stay in place until
      // this frame's batches are drawn.
      MeshDraw d{&gpu, gpu.submeshes[i], m.get(), model, glm::dot(wb.center - camPos, camFwd), mirrored};
      (m->Transparent() ? transparent_ : opaque_).push_back(d);
    }
  }
  // Copies of one mesh side by side so they go in one draw; near ones first within it.
  std::sort(opaque_.begin(), opaque_.end(), [](const MeshDraw& a, const MeshDraw& b) {
    // The order of the addresses means nothing in itself; it only brings equal meshes and textures
    // together.
    if (a.gpu != b.gpu) return a.gpu < b.gpu;
    if (a.range.firstIndex != b.range.firstIndex) return a.range.firstIndex < b.range.firstIndex;
    if (a.material->texture != b.material->texture) return a.material->texture < b.material->texture;
    if (a.mirrored != b.mirrored) return a.mirrored < b.mirrored;
    return a.distance < b.distance;
  });
  // Then the groups themselves near to far, by their nearest member: what is hidden behind
  // nearer solids fails the depth test before it is shaded.
  std::vector<std::pair<size_t, size_t>> runs;  // first, end
  for (size_t i = 0; i < opaque_.size();) {
    size_t end = i + 1;
    while (end < opaque_.size() && opaque_[end].SameBatch(opaque_[i])) ++end;
    runs.emplace_back(i, end);
    i = end;
  }
  // Within a run the first entry is the nearest, so it speaks for the whole run. If mesh A is at 5
  // and 9 and mesh B at 3, B is drawn first and then both copies of A in one draw.
  std::stable_sort(runs.begin(), runs.end(),
                   [&](const auto& a, const auto& b) { return opaque_[a.first].distance < opaque_[b.first].distance; });
  ordered_.clear();
  for (const auto& [first, end] : runs) ordered_.insert(ordered_.end(), opaque_.begin() + first, opaque_.begin() + end);
  // Swapping instead of copying lets both vectors keep their memory for the next frame.
  opaque_.swap(ordered_);
  std::sort(transparent_.begin(), transparent_.end(),
            [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

  const RenderSettings& rs = RenderSettings::Current();
  Light* light = FirstEnabled(world.FindAllActive<Light>());
  float turn = glm::radians(rs.sky.rotation);
  // Without a light the light colour is black, so the downward direction is only a valid filler
  // and the ambient colour remains.
  meshFrame_ = {&cam,
                light ? glm::normalize(light->Direction()) : Vec3(0, -1, 0),
                light ? Rgb(light->color) * light->intensity : Vec3(0),
                Rgb(rs.ambientColor) * rs.ambientIntensity,
                Vec3(std::cos(turn), std::sin(turn), rs.sky.exposure),
                rs.fogTowardsSky && rs.skyEnabled && skyCube_ && cam.clearToSky};
  // Cleared each frame, so every program in use receives the new camera, light and fog once.
  meshUniformsSet_ = 0;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_CUBE_MAP, skyCube_);
  // Back to unit 0, where the material textures are bound; the sky cube stays on unit 1.
  glActiveTexture(GL_TEXTURE0);
  DrawBatches(opaque_, false, stats);
}

void GlRenderer::UseMeshProgram(bool textured, bool faceted) {
  // One bit for each feature: a textured, faceted mesh without sky fog is 4 + 1 = 5.
  const unsigned variant = (faceted ? 4u : 0u) | (meshFrame_.skyFog ? 2u : 0u) | (textured ? 1u : 0u);
  // Made when first needed: most scenes use one or two of them.
  if (!(meshProgramsTried_ & (1u << variant))) {
    // Marked before building, so a variant that fails is not tried again at each draw; the plain
    // program then takes its place.
    meshProgramsTried_ |= 1u << variant;
    std::string defines = std::string(textured ? "#define TEXTURED\n" : "") +
                          (meshFrame_.skyFog ? "#define SKY_FOG\n" : "") + (faceted ? "#define FACETED\n" : "");
    meshPrograms_[variant].Build("mesh", glsl::kMeshVertex, (defines + glsl::kMeshFragment).c_str(), gles_);
  }
  gl::Program& p = meshPrograms_[variant].Id() ? meshPrograms_[variant] : meshPrograms_[0];
  p.Use();
  if (!(meshUniformsSet_ & (1u << variant))) {
    meshUniformsSet_ |= 1u << variant;
    SetFrameUniforms(p, *meshFrame_.camera);
    SetVec3(p.Loc("uLightDir"), meshFrame_.lightDir);
    SetVec3(p.Loc("uLightColor"), meshFrame_.lightColor);
    SetVec3(p.Loc("uAmbient"), meshFrame_.ambient);
    glUniform1i(p.Loc("uTex"), 0);
    glUniform1i(p.Loc("uSkyCube"), 1);
    SetVec3(p.Loc("uSkyTurn"), meshFrame_.skyTurn);
  }
}

// Uploads the data of all draws at once, then issues one draw for each run of matching neighbours.
// It never reorders, so the far-to-near order of blended surfaces holds.
void GlRenderer::DrawBatches(const std::vector<MeshDraw>& draws, bool blended, RenderStats& stats) {
  if (draws.empty()) return;
  constexpr size_t kFloats = 40;  // model 16, colour 4, emission and glow 4, flags 4, normal matrix 12
  instances_.clear();
  instances_.reserve(draws.size() * kFloats);
  for (const MeshDraw& d : draws) {
    const Material& m = *d.material;
    const float* model = glm::value_ptr(d.model);
    instances_.insert(instances_.end(), model, model + 16);
    instances_.insert(instances_.end(), {m.color.r, m.color.g, m.color.b, m.color.a, m.emission.r, m.emission.g,
                                         m.emission.b, m.glow, m.unlit ? 1.0f : 0.0f, m.additive ? 1.0f : 0.0f, 0, 0});
    // The inverse transpose keeps normals at right angles to the surface under uneven scaling,
    // where the model matrix itself would tilt them. Each column is padded to four floats below.
    glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
    instances_.insert(instances_.end(),
                      {n[0][0], n[0][1], n[0][2], 0, n[1][0], n[1][1], n[1][2], 0, n[2][0], n[2][1], n[2][2], 0});
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)), instances_.data(),
               GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  size_t start = 0;
  while (start < draws.size()) {
    const MeshDraw& first = draws[start];
    size_t end = start + 1;
    while (end < draws.size() && draws[end].SameBatch(first)) ++end;
    const Material& m = *first.material;
    if (blended) {
      if (m.additive) {
        glBlendFunc(GL_ONE, GL_ONE);
      } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      }
    }
    UseMeshProgram(m.texture != nullptr, first.gpu->faceted);
    if (m.texture) glBindTexture(GL_TEXTURE_2D, textures_.Get(m.texture));
    // A mirrored object turns its triangles the other way round.
    glFrontFace(first.mirrored ? GL_CCW : GL_CW);
    glBindVertexArray(first.gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    constexpr GLsizei kStride = kFloats * sizeof(float);
    const GLint sizes[10] = {4, 4, 4, 4, 4, 4, 4, 3, 3, 3};
    for (GLuint a = 0; a < 10; ++a) {
      // The pointers are moved to the batch's first instance, as the draw call used here cannot
      // take a starting instance. For start 3 and a = 2 the offset is (120 + 8) * 4 = 512 bytes.
      size_t offset = (start * kFloats + a * 4) * sizeof(float);
      glEnableVertexAttribArray(4 + a);
      glVertexAttribPointer(4 + a, sizes[a], GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<const void*>(offset));
      // Advances once per instance, so all vertices of one copy read the same values.
      glVertexAttribDivisor(4 + a, 1);
    }
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(first.range.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<size_t>(first.range.firstIndex) * sizeof(uint32_t)),
        static_cast<GLsizei>(end - start));
    ++stats.drawCalls;
    start = end;
  }
  glFrontFace(GL_CW);
}

void GlRenderer::DrawParticles(World& world, const Camera& cam, RenderStats& stats) {
  scratch_.clear();
  Vec3 right = cam.transform().Right(), up = cam.transform().Up();
  for (ParticleSystem* ps : world.FindAllActive<ParticleSystem>()) {
    if (!ps->enabled() || !cam.cullingMask.Contains(ps->object().Layer())) continue;
    // An even scale of 2 has length 3.46, and dividing by the root of 3 gives 2 back; an uneven
    // scale becomes a single average size.
    float scale = ps->worldSpace ? 1.0f : glm::length(ps->transform().LossyScale()) / std::sqrt(3.0f);
    for (const Particle& p : ps->Particles()) {
      // A lifetime of zero counts as fully aged, which avoids the division.
      float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
      Color c = ps->ColorAt(t);
      float half = 0.5f * p.size * ps->SizeAt(t) * scale;
      if (half <= 0 || c.a <= 0) continue;
      Vec3 pos = ps->WorldPosition(p);
      const Vec2 corners[4] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
      for (Vec2 k : corners) {
        // The corners are spread along the camera's right and up axes, so each quad faces the
        // view.
        Vec3 v = pos + (right * k.x + up * k.y) * half;
        scratch_.insert(scratch_.end(), {v.x, v.y, v.z, k.x, k.y, c.r, c.g, c.b, c.a, ps->glow});
      }
      ++stats.particles;
    }
  }
  if (scratch_.empty()) return;
  // Four vertices of 10 floats make 40 floats a quad.
  size_t quads = scratch_.size() / 40;
  EnsureQuadIndices(quads);
  particles_.Use();
  SetFrameUniforms(particles_, cam);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  // Adding gives the same sum in any order, so particles need no sorting.
  glBlendFunc(GL_ONE, GL_ONE);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glEnable(GL_CULL_FACE);
  ++stats.drawCalls;
}

// Reuses scratch_, which is free again because the particle data has already been uploaded.
void GlRenderer::DrawDebugLines(const Camera&) {
  const auto& lines = DebugDraw::Lines();
  if (lines.empty()) return;
  scratch_.clear();
  for (const DebugLine& l : lines) {
    scratch_.insert(scratch_.end(), {l.a.x, l.a.y, l.a.z, l.color.r, l.color.g, l.color.b, l.color.a});
    scratch_.insert(scratch_.end(), {l.b.x, l.b.y, l.b.z, l.color.r, l.color.g, l.color.b, l.color.a});
  }
  lines_.Use();
  glUniformMatrix4fv(lines_.Loc("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj_));
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  // Collider outlines show through walls: they are for finding things.
  glDisable(GL_DEPTH_TEST);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
  glEnable(GL_DEPTH_TEST);
}

}  // namespace platform
