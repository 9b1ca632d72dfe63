// Small owners of OpenGL objects used by the renderer: shader programs, textures and the
// render targets the frame passes through. Only valid while the renderer's context is current.
#pragma once

#include "platform/render/GlApi.h"

#include <memory>
#include <string>

namespace platform::gl {

// "#version 330 core" or "#version 300 es" with precision, matching the current context.
std::string VersionHeader(bool gles);

class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  // Compiles and links; logs the compiler's messages and returns false on failure.
  bool Build(const char* name, const char* vertex, const char* fragment, bool gles);
  // Keeps the sources and builds them when the program is first used, or at Ensure(): a start
  // compiles only what its first frames draw. A failure is logged then, and it draws nothing.
  void BuildLater(const char* name, std::string vertex, std::string fragment, bool gles);
  // Builds a program kept for later now; true once it is built.
  bool Ensure() const;
  bool Waiting() const { return later_ != nullptr; }
  GLint Loc(const char* uniform) const {
    Ensure();
    return glGetUniformLocation(id_, uniform);
  }
  void Use() const {
    Ensure();
    glUseProgram(id_);
  }
  GLuint Id() const {
    Ensure();
    return id_;
  }

 private:
  struct Sources {
    const char* name;
    std::string vertex, fragment;
    bool gles;
  };
  bool Make(const char* name, const char* vertex, const char* fragment, bool gles) const;
  // Built on first use, so even a program that is only looked at may build itself.
  mutable GLuint id_ = 0;
  mutable std::unique_ptr<Sources> later_;
};

// A framebuffer with one or two RGBA8 colour attachments (textures with linear filtering and
// clamped edges, or multisampled renderbuffers) and an optional depth buffer.
struct Target {
  GLuint fbo = 0;
  GLuint color[2] = {0, 0};  // textures, or renderbuffers when multisampled
  GLuint depth = 0;          // renderbuffer
  int width = 0, height = 0;
  int colorCount = 0;
  int samples = 0;

  ~Target() { Release(); }
  // (Re)makes the target at this size; false if the framebuffer is incomplete.
  bool Make(int w, int h, int colors, bool withDepth, int samples = 0);
  void Release();
  void Bind() const;
};

GLuint MakeTexture(int w, int h, const void* rgba, bool linear);

inline void SetVec3(GLint loc, float x, float y, float z) { glUniform3f(loc, x, y, z); }
template <typename V>
void SetVec3(GLint loc, const V& v) {
  glUniform3f(loc, v.x, v.y, v.z);
}
template <typename C>
void SetColor3(GLint loc, const C& c) {
  glUniform3f(loc, c.r, c.g, c.b);
}

}  // namespace platform::gl
