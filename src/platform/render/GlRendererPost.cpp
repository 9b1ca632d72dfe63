// The renderer's last steps: bloom laid over the frame (or the frame finished into a
// window-sized one), 2D quads, the copy to the window and reading the frame back.
#include "platform/render/GlRenderer.h"

#include <algorithm>

namespace platform {
namespace {
bool HasPixels(const ImageRef& image) { return image && image->HasPixels(); }
// Solid quads of at least this many pixels get a draw without a texture fetch (see Draw2D).
constexpr float kOwnDrawArea = 256 * 256;
// The most solid and image quad pairs a run is checked for overlaps (see PlanQuadDraws).
constexpr size_t kMostPairs = 1 << 16;
}  // namespace

void GlRenderer::Composite(float bloom, float radius, RenderStats& stats) {
  if (bloom <= 0) {
    if (finishing_) Finish(false);
    EndPass(RenderPass::Finish, stats);
    return;
  }
  glBindVertexArray(emptyVao_);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  auto down = [&](const gl::Target& dst, GLuint src, int srcW, int srcH) {
    dst.Bind();
    downsample_.Use();
    glBindTexture(GL_TEXTURE_2D, src);
    glUniform1i(downsample_.Loc("uSource"), 0);
    glUniform2f(downsample_.Loc("uTexel"), 1.0f / static_cast<float>(srcW), 1.0f / static_cast<float>(srcH));
    glDrawArrays(GL_TRIANGLES, 0, 3);
  };
  auto blur = [&](const gl::Target& a, const gl::Target& b) {
    float spread = std::clamp(radius, 0.25f, 4.0f);
    // At the usual spread of one texel, the taps fall on texels: read them unfiltered.
    const bool texels = spread == 1.0f;
    const gl::Program& p = texels ? texelBlur_ : blur_;
    p.Use();
    glUniform1i(p.Loc("uSource"), 0);
    if (texels) glUniform2i(p.Loc("uLast"), a.width - 1, a.height - 1);
    auto pass = [&](const gl::Target& from, const gl::Target& to, int across) {
      to.Bind();
      glBindTexture(GL_TEXTURE_2D, from.color[0]);
      if (texels) {
        glUniform2i(p.Loc("uAxis"), across, 1 - across);
      } else {
        glUniform2f(p.Loc("uStep"), static_cast<float>(across) * spread / static_cast<float>(a.width),
                    static_cast<float>(1 - across) * spread / static_cast<float>(a.height));
      }
      glDrawArrays(GL_TRIANGLES, 0, 3);
    };
    pass(a, b, 1);
    pass(b, a, 0);
  };
  // A quarter-size glow for the near halo, an eighth-size one for the wide haze.
  down(bloomA_, scene_.color[1], scene_.width, scene_.height);
  blur(bloomA_, bloomB_);
  down(bloomC_, bloomA_.color[0], bloomA_.width, bloomA_.height);
  blur(bloomC_, bloomD_);
  // Both into one small image, then that once over the whole frame: the full-size pass, the
  // costly one, reads a single texture.
  bloomB_.Bind();
  composite_.Use();
  glUniform1i(composite_.Loc("uNear"), 0);
  glUniform1i(composite_.Loc("uFar"), 1);
  glUniform1f(composite_.Loc("uBloom"), bloom);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloomC_.color[0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, bloomA_.color[0]);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  if (smoothing_) {
    EndPass(RenderPass::Bloom, stats);
    Finish(true);
    EndPass(RenderPass::Finish, stats);
    return;
  }

  // Screen blending: glow lifts dark pixels fully and eases off towards white. Over the scene at
  // its own size, before any stretch: the bloom is as smooth stretched before as after.
  scene_.Bind();
  const GLenum colourOnly[2] = {GL_COLOR_ATTACHMENT0, GL_NONE};
  glDrawBuffers(2, colourOnly);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ONE);
  upsample_.Use();
  glUniform1i(upsample_.Loc("uSource"), 0);
  glBindTexture(GL_TEXTURE_2D, bloomB_.color[0]);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDisable(GL_BLEND);
  const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  glDrawBuffers(2, both);
  EndPass(RenderPass::Bloom, stats);
  if (finishing_) {
    Finish(false);
    EndPass(RenderPass::Finish, stats);
  }
}

void GlRenderer::Finish(bool bloom) {
  // Text and icons are drawn after this, over the finished frame, so they stay crisp.
  glBindVertexArray(emptyVao_);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, bloomB_.color[0]);
  glActiveTexture(GL_TEXTURE0);
  auto draw = [&](const gl::Program& p, const gl::Target& source, bool withBloom) {
    glBindTexture(GL_TEXTURE_2D, source.color[0]);
    p.Use();
    glUniform1i(p.Loc("uSource"), 0);
    glUniform1i(p.Loc("uBloom"), 1);
    glUniform1f(p.Loc("uBloomOn"), withBloom ? 1.0f : 0.0f);
    glUniform2f(p.Loc("uTexel"), 1.0f / static_cast<float>(source.width), 1.0f / static_cast<float>(source.height));
    glUniform2i(p.Loc("uLast"), source.width - 1, source.height - 1);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  };
  const bool stretched = scene_.width != frame_.width || scene_.height != frame_.height;
  if (smoothing_) {
    // The edges are smoothed at the scene's own size, where a step is one texel, and the bloom
    // goes on there too: straight into the frame, or into smoothed_, which is then stretched
    // with one filtered fetch a pixel (the bloom is as smooth stretched before as after).
    // Every pixel once, cheaply, marking the edges in the depth buffer; then the edge filter
    // where marked (drawn at depth one half, passing over 0 and failing over 1), so the pixels
    // away from edges, most of them, skip its dear part.
    (stretched ? smoothed_ : frame_).Bind();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_ALWAYS);
    draw(edgeMarks_, scene_, bloom);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_GREATER);
    draw(edges_, scene_, bloom);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
  }
  if (stretched) {
    frame_.Bind();
    draw(upsample_, smoothing_ ? smoothed_ : scene_, false);
  }
}

namespace {
bool Overlap(const Rect& a, const Rect& b) {
  auto lo = [](float p, float size) { return std::min(p, p + size); };
  auto hi = [](float p, float size) { return std::max(p, p + size); };
  return lo(a.x, a.width) < hi(b.x, b.width) && lo(b.x, b.width) < hi(a.x, a.width) &&
         lo(a.y, a.height) < hi(b.y, b.height) && lo(b.y, b.height) < hi(a.y, a.height);
}
}  // namespace

void GlRenderer::PlanQuadDraws(const std::vector<Quad2D>& quads) {
  // One draw per run of quads that use at most one image between them; solid quads fit any run.
  // But large solid quads go in runs of their own, drawn without a texture fetch: on software GL
  // the fetch is most of what their pixels cost, and far more than a draw of their own. And when
  // no solid quad of a run overlaps one of its images, the solid ones come first in a draw of
  // their own too: the order of quads that share no pixel does not change the picture.
  auto large = [&](size_t i) {
    return !HasPixels(quads[i].image) && quads[i].rect.width * quads[i].rect.height >= kOwnDrawArea;
  };
  quadDraws_.clear();
  quadOrder_.clear();
  size_t start = 0;
  while (start < quads.size()) {
    const ImageRef* image = nullptr;
    size_t end = start;
    if (large(start)) {
      while (end < quads.size() && large(end)) ++end;
    } else {
      for (; end < quads.size() && !large(end); ++end) {
        if (!HasPixels(quads[end].image)) continue;
        if (image && quads[end].image != *image) break;
        image = &quads[end].image;
      }
    }
    const size_t first = quadOrder_.size();
    // Every solid quad against every quad with the image: not for runs where that would cost more
    // than it saves (long runs of text, say, hold few solid quads).
    const auto solid = static_cast<size_t>(std::count_if(quads.begin() + static_cast<std::ptrdiff_t>(start),
                                                         quads.begin() + static_cast<std::ptrdiff_t>(end),
                                                         [](const Quad2D& q) { return !HasPixels(q.image); }));
    bool apart = image != nullptr && solid * (end - start - solid) <= kMostPairs;
    for (size_t i = start; i < end && apart; ++i) {
      if (HasPixels(quads[i].image)) continue;
      for (size_t j = start; j < end && apart; ++j) {
        apart = !HasPixels(quads[j].image) || !Overlap(quads[i].rect, quads[j].rect);
      }
    }
    if (apart) {
      for (size_t i = start; i < end; ++i) {
        if (!HasPixels(quads[i].image)) quadOrder_.push_back(i);
      }
      if (quadOrder_.size() > first) quadDraws_.push_back({first, quadOrder_.size() - first, nullptr});
      const size_t textured = quadOrder_.size();
      for (size_t i = start; i < end; ++i) {
        if (HasPixels(quads[i].image)) quadOrder_.push_back(i);
      }
      quadDraws_.push_back({textured, quadOrder_.size() - textured, image});
    } else {
      for (size_t i = start; i < end; ++i) quadOrder_.push_back(i);
      quadDraws_.push_back({first, end - start, image});
    }
    start = end;
  }
  scratch_.clear();
  scratch_.reserve(quads.size() * 32);
  for (size_t i : quadOrder_) {
    const Quad2D& q = quads[i];
    const Rect& r = q.rect;
    const Vec2 pos[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    Vec2 uv[4] = {{q.uv.x, q.uv.y}, {q.uv.x, q.uv.w}, {q.uv.z, q.uv.w}, {q.uv.z, q.uv.y}};
    if (!HasPixels(q.image)) {
      for (Vec2& u : uv) u = Vec2(-1);  // solid: the shader skips the texture
    }
    for (int k = 0; k < 4; ++k) {
      scratch_.insert(scratch_.end(),
                      {pos[k].x, pos[k].y, uv[k].x, uv[k].y, q.color.r, q.color.g, q.color.b, q.color.a});
    }
  }
}

void GlRenderer::Draw2D(const std::vector<Quad2D>& quads, RenderStats& stats) {
  const gl::Target& out = Output();
  if (quads.empty() || !out.fbo) return;
  BeginPasses();
  PlanQuadDraws(quads);
  EnsureQuadIndices(quads.size());
  out.Bind();
  const GLenum colourOnly[2] = {GL_COLOR_ATTACHMENT0, GL_NONE};
  if (out.colorCount == 2) glDrawBuffers(2, colourOnly);
  for (const gl::Program* p : {&solidQuad_, &quad_}) {
    p->Use();
    glUniform2f(p->Loc("uScreen"), static_cast<float>(out.width), static_cast<float>(out.height));
  }
  glUniform1i(quad_.Loc("uTex"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
               GL_STREAM_DRAW);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The frame stays opaque whatever the quads' alpha, so screenshots are too.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  const gl::Program* inUse = &quad_;
  for (const QuadDraw& d : quadDraws_) {
    const gl::Program* program = d.image ? &quad_ : &solidQuad_;
    if (program != inUse) {
      program->Use();
      inUse = program;
    }
    if (d.image) glBindTexture(GL_TEXTURE_2D, textures_.Get(*d.image));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(d.first * 6 * sizeof(uint32_t)));
    ++stats.drawCalls;
  }
  stats.quads2D += static_cast<int>(quads.size());
  glDisable(GL_BLEND);
  const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  if (out.colorCount == 2) glDrawBuffers(2, both);
  EndPass(RenderPass::Quads2D, stats);
}

void GlRenderer::Blit(int width, int height) {
  const gl::Target& out = Output();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, out.width, out.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                    out.width == width && out.height == height ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image GlRenderer::ReadFrame() const {
  Image img;
  const gl::Target& out = Output();
  if (!out.fbo) return img;
  img.Resize(out.width, out.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, out.fbo);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> raw(img.rgba.size());
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows run bottom to top.
  size_t row = static_cast<size_t>(img.width) * 4;
  for (int y = 0; y < img.height; ++y) {
    std::copy_n(raw.data() + static_cast<size_t>(img.height - 1 - y) * row, row,
                img.rgba.data() + static_cast<size_t>(y) * row);
  }
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

void GlRenderer::Purge() {
  meshes_.Purge();
  textures_.Purge();
}

}  // namespace platform
