/*
 * Compiles and links shader programs and creates the textures and framebuffers that rendering
 * draws into. A program is built at once or its sources are kept until the first Ensure; both
 * routes end in Make, which puts the version header before each source. Failures are logged and
 * come back as false. The calls work on the current GL context and leave their new texture or
 * framebuffer bound.
 */
#include "platform/render/GlUtil.h"

#include <vector>

#include "platform/core/Log.h"

namespace platform::gl {

// GLSL wants #version ahead of any other code, so this goes before the source. ES fragment shaders
// have no default float precision, hence the extra lines there.
std::string VersionHeader(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

namespace {
// Returns 0 on failure, after logging the driver's message and deleting the shader, so the caller
// has nothing to free.
GLuint Compile(GLenum type, const std::string& source, const char* name) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so msg.data() is a valid empty string even when the driver reports
    // no log.
    std::vector<char> msg(static_cast<size_t>(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, msg.data());
    log::Error(Str("shader '", name, "' (", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   ") does not compile: ", msg.data()));
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

void Program::BuildLater(const char* name, std::string vertex, std::string fragment, bool gles) {
  later_ = std::make_unique<Sources>(Sources{name, std::move(vertex), std::move(fragment), gles});
}

bool Program::Ensure() const {
  if (!later_) return id_ != 0;
  // Taking the sources out first means one attempt only: after a failure later calls don't compile
  // again, they just report whether a program exists.
  const std::unique_ptr<Sources> s = std::move(later_);
  return Make(s->name, s->vertex.c_str(), s->fragment.c_str(), s->gles);
}

bool Program::Build(const char* name, const char* vertex, const char* fragment, bool gles) {
  // Sources still waiting from BuildLater would otherwise replace this program at the next Ensure.
  later_.reset();
  return Make(name, vertex, fragment, gles);
}

bool Program::Make(const char* name, const char* vertex, const char* fragment, bool gles) const {
  std::string head = VersionHeader(gles);
  GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, name);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, name);
  // Both stages are compiled before this test, so errors in either are logged in one go.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only flagged here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> msg(static_cast<size_t>(std::max(len, 1)));
    glGetProgramInfoLog(p, len, nullptr, msg.data());
    log::Error(Str("shader '", name, "' does not link: ", msg.data()));
    glDeleteProgram(p);
    return false;
  }
  // The old program goes only once the new one has linked, so a failed rebuild leaves the previous
  // one usable.
  if (id_) glDeleteProgram(id_);
  id_ = p;
  return true;
}

// A null rgba allocates storage with undefined contents, as Target::Make does for its attachments.
GLuint MakeTexture(int w, int h, const void* rgba, bool linear) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  GLint filter = linear ? GL_LINEAR : GL_NEAREST;
  // There is only level 0, and GL's default minifying filter expects mipmaps, which would leave
  // the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

// At most two colors, the size of buffers. With sampleCount above 0 the attachments are
// multisampled renderbuffers, which can't be sampled as textures; with 0 they are textures.
bool Target::Make(int w, int h, int colors, bool withDepth, int sampleCount) {
  // Must come before samples is overwritten, since Release uses the old value to tell
  // renderbuffers from textures.
  Release();
  width = w;
  height = h;
  colorCount = colors;
  samples = sampleCount;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  GLenum buffers[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
  for (int i = 0; i < colors; ++i) {
    if (samples > 0) {
      glGenRenderbuffers(1, &color[i]);
      glBindRenderbuffer(GL_RENDERBUFFER, color[i]);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, buffers[i], GL_RENDERBUFFER, color[i]);
    } else {
      color[i] = MakeTexture(w, h, nullptr, true);
      glFramebufferTexture2D(GL_FRAMEBUFFER, buffers[i], GL_TEXTURE_2D, color[i], 0);
    }
  }
  // Without this a new framebuffer writes only its first color attachment.
  glDrawBuffers(colors, buffers);
  if (withDepth) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    if (samples > 0) {
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    } else {
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    // The objects stay allocated after this failure until Release or the next Make.
    log::Error(Str("render target ", w, "x", h, " is incomplete (status ", status, ")"));
    return false;
  }
  return true;
}

void Target::Release() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  for (GLuint& c : color) {
    if (c && samples > 0) glDeleteRenderbuffers(1, &c);
    if (c && samples == 0) glDeleteTextures(1, &c);
    c = 0;
  }
  if (depth) glDeleteRenderbuffers(1, &depth);
  fbo = depth = 0;
  // Cleared last because the loop above reads samples; with every handle zero, a second Release
  // does nothing.
  width = height = colorCount = samples = 0;
}

void Target::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  // The viewport isn't part of framebuffer state, so it has to follow each change of target.
  glViewport(0, 0, width, height);
}

}  // namespace platform::gl
