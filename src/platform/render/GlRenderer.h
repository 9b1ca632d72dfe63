// Draws frames with OpenGL (3.3 core or ES 3): the 3D scene into a target with a colour and a
// glow attachment, the sky behind it, particles and debug lines on top, the glow blurred small
// and laid back over the colour as bloom, then 2D quads over that. The window is shown a copy
// of the colour; screenshots and tests read it back. When the 3D scene is drawn smaller than
// the window, or its edges are smoothed, the last passes filter it and lay the bloom on (at its
// own size) and stretch it into a window-sized frame, and the 2D quads go there, sharp.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Draw2D.h"
#include "platform/render/GlResources.h"
#include "platform/render/GlUtil.h"
#include "platform/render/Material.h"
#include "platform/render/RenderService.h"
#include "platform/render/SkyMaterial.h"

namespace platform {

class World;
class Camera;
class MeshRenderer;

class GlRenderer {
 public:
  // `samples` above 1 smooths edges by multisampling the 3D scene (0: off); without it,
  // `edgeSmoothing` runs a filter over the finished 3D frame that blends along jagged edges.
  // `scale` is the share of the window's size the 3D scene is drawn at (see SetRenderScale).
  GlRenderer(bool gles, int samples, bool edgeSmoothing, float scale);
  ~GlRenderer();
  bool Ready() const { return ready_; }
  // Builds one of the programs no frame has drawn with yet, if any is left: called between
  // frames once the first is out, so a later scene's first frame does not wait for them.
  void BuildWaiting();

  // The 3D part of a frame.
  void RenderScene(World& world, int width, int height, RenderStats& stats);
  // Quads in the order given, over what the frame holds so far.
  void Draw2D(const std::vector<Quad2D>& quads, RenderStats& stats);
  // Copies the frame to the window's framebuffer.
  void Blit(int width, int height);
  // The frame, rows top to bottom, opaque.
  Image ReadFrame() const;
  // Frees GPU copies of meshes and images nobody holds.
  void Purge();
  void SetEdgeSmoothing(bool on) { edgeSmoothing_ = on; }
  // Slow devices draw the 3D scene at a share of the window's width and height (kept within
  // 0.25..1) and stretch it; 2D quads stay at the window's resolution. From the next frame.
  void SetRenderScale(float scale);
  // Waits for the GL after each pass and adds the time it took to RenderStats::passMs.
  void SetPassTiming(bool on) { timePasses_ = on; }

 private:
  // One submesh of one renderer; runs of equal keys become one instanced draw.
  struct MeshDraw {
    const gl::GpuMesh* gpu = nullptr;
    SubMesh range;
    const Material* material = nullptr;
    Mat4 model{1};
    float distance = 0;
    bool mirrored = false;
    bool SameBatch(const MeshDraw& o) const {
      return gpu == o.gpu && range.firstIndex == o.range.firstIndex && range.indexCount == o.range.indexCount &&
             material->texture == o.material->texture && mirrored == o.mirrored &&
             material->additive == o.material->additive;
    }
  };
  // `smoothing`: this frame's 3D scene wants the edge filter.
  // `flat`: the frame has no camera, so its scene is one colour under the 2D: the scene target
  // then has a single colour and no depth, and the glow targets are let go.
  void EnsureTargets(int width, int height, bool smoothing, bool flat);
  void DrawMeshes(World& world, const Camera& cam, RenderStats& stats);
  // Draws the list in order, merging neighbours that share mesh, texture and facing.
  void DrawBatches(const std::vector<MeshDraw>& draws, bool blended, RenderStats& stats);
  void BakeSky(const SkyMaterial& sky);
  void DrawSky(const Camera& cam);
  void DrawParticles(World& world, const Camera& cam, RenderStats& stats);
  void DrawDebugLines(const Camera& cam);
  void Composite(float bloom, float radius, RenderStats& stats);
  // The scene into frame_: with the bloom if on, its edges smoothed if asked for, stretched.
  void Finish(bool bloom);
  // Where the finished frame is: frame_ when the scene goes through Finish, else scene_ itself.
  const gl::Target& Output() const { return finishing_ ? frame_ : scene_; }
  void EnsureQuadIndices(size_t quads);
  // Splits the quads into draws (see Draw2D) and fills scratch_ with their corners in draw order.
  void PlanQuadDraws(const std::vector<Quad2D>& quads);
  void SetFrameUniforms(const gl::Program& p, const Camera& cam);
  // The mesh program for this frame's fog, the material's texture and the mesh's faces, in use
  // and set up.
  void UseMeshProgram(bool textured, bool faceted);

  void Resolve();
  // With pass timing on: wait for what the GL was given, then start the clock, or book the time
  // since it started to `pass` and start it again.
  void BeginPasses();
  void EndPass(RenderPass pass, RenderStats& stats);
  bool gles_;
  bool timePasses_ = false;
  double passStart_ = 0;  // process CPU seconds
  int samples_ = 0;
  bool edgeSmoothing_ = false;
  float scale_ = 1;
  bool finishing_ = false;  // this frame's scene goes through Finish
  bool smoothing_ = false;  // and the edge filter with it
  bool flat_ = false;       // the targets are made for a frame without a camera
  bool ready_ = false;
  // Mesh programs by what they do per pixel: 1 samples a texture, 2 takes fog from the sky,
  // 4 lights flat faces (a program never pays for what it does not draw).
  gl::Program meshPrograms_[8];
  unsigned meshProgramsTried_ = 0, meshUniformsSet_ = 0;  // bits by variant
  struct MeshFrame {
    const Camera* camera = nullptr;
    Vec3 lightDir{0, -1, 0}, lightColor{0}, ambient{0};
    Vec3 skyTurn{1, 0, 1};  // cos and sin of the sky's turn, its exposure
    bool skyFog = false;
  } meshFrame_;
  gl::Program sky_, skyBake_, particles_, lines_, downsample_, blur_, texelBlur_, composite_, upsample_, quad_,
      solidQuad_;
  // The edge filter's two passes (see Finish).
  gl::Program edgeMarks_, edges_;
  gl::Target multisampled_;  // the 3D scene when multisampling, resolved into scene_
  gl::Target scene_, bloomA_, bloomB_, bloomC_, bloomD_;
  gl::Target frame_;     // window-sized, when the scene is finished into it
  gl::Target smoothed_;  // scene-sized: its edges smoothed and bloom on, before it is stretched into frame_
  gl::MeshCache meshes_;
  gl::TextureCache textures_;
  GLuint emptyVao_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0;
  GLuint particleVao_ = 0, particleVbo_ = 0;
  GLuint lineVao_ = 0, lineVbo_ = 0;
  GLuint quadIbo_ = 0;
  size_t quadIboCapacity_ = 0;
  Mat4 viewProj_{1};
  std::vector<float> scratch_;
  // One draw of 2D quads: `count` quads from the `first` in scratch_, with `image` (or solid).
  struct QuadDraw {
    size_t first = 0, count = 0;
    const ImageRef* image = nullptr;
  };
  std::vector<QuadDraw> quadDraws_;
  std::vector<size_t> quadOrder_;  // the quads' indices in draw order
  std::vector<MeshDraw> opaque_, transparent_, ordered_;
  std::vector<float> instances_;
  GLuint instanceVbo_ = 0;
  GLuint skyCube_ = 0;
  GLuint skyFbo_ = 0;
  std::vector<float> skyKey_;  // the sky colours the cube map was drawn with
};

}  // namespace platform
