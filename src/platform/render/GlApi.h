// The OpenGL functions the renderer calls: loaded by libepoxy on the desktop (desktop GL or
// OpenGL ES, whichever context the window got), reached through the table the window hands over
// (GlEntryPoints.h); WebGL 2 through the browser's OpenGL ES 3.0 headers in the page.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Desktop names the renderer only uses on desktop contexts.
#define GL_TEXTURE_CUBE_MAP_SEAMLESS 0x884F
#else
// For the types and constants; each call goes through the window's table instead of epoxy's own
// names, so the program itself does not link libepoxy.
#include <epoxy/gl.h>

#include "platform/render/GlEntryPoints.h"

namespace platform::gl {
// The current window's table (set when the renderer opens its window).
inline const EntryPoints* entries = nullptr;
}  // namespace platform::gl

#undef glActiveTexture
#define glActiveTexture (*::platform::gl::entries->ActiveTexture)
#undef glAttachShader
#define glAttachShader (*::platform::gl::entries->AttachShader)
#undef glBindBuffer
#define glBindBuffer (*::platform::gl::entries->BindBuffer)
#undef glBindFramebuffer
#define glBindFramebuffer (*::platform::gl::entries->BindFramebuffer)
#undef glBindRenderbuffer
#define glBindRenderbuffer (*::platform::gl::entries->BindRenderbuffer)
#undef glBindTexture
#define glBindTexture (*::platform::gl::entries->BindTexture)
#undef glBindVertexArray
#define glBindVertexArray (*::platform::gl::entries->BindVertexArray)
#undef glBlendFunc
#define glBlendFunc (*::platform::gl::entries->BlendFunc)
#undef glBlendFuncSeparate
#define glBlendFuncSeparate (*::platform::gl::entries->BlendFuncSeparate)
#undef glBlitFramebuffer
#define glBlitFramebuffer (*::platform::gl::entries->BlitFramebuffer)
#undef glBufferData
#define glBufferData (*::platform::gl::entries->BufferData)
#undef glCheckFramebufferStatus
#define glCheckFramebufferStatus (*::platform::gl::entries->CheckFramebufferStatus)
#undef glClearBufferfv
#define glClearBufferfv (*::platform::gl::entries->ClearBufferfv)
#undef glColorMask
#define glColorMask (*::platform::gl::entries->ColorMask)
#undef glCompileShader
#define glCompileShader (*::platform::gl::entries->CompileShader)
#undef glCreateProgram
#define glCreateProgram (*::platform::gl::entries->CreateProgram)
#undef glCreateShader
#define glCreateShader (*::platform::gl::entries->CreateShader)
#undef glCullFace
#define glCullFace (*::platform::gl::entries->CullFace)
#undef glDeleteBuffers
#define glDeleteBuffers (*::platform::gl::entries->DeleteBuffers)
#undef glDeleteFramebuffers
#define glDeleteFramebuffers (*::platform::gl::entries->DeleteFramebuffers)
#undef glDeleteProgram
#define glDeleteProgram (*::platform::gl::entries->DeleteProgram)
#undef glDeleteRenderbuffers
#define glDeleteRenderbuffers (*::platform::gl::entries->DeleteRenderbuffers)
#undef glDeleteShader
#define glDeleteShader (*::platform::gl::entries->DeleteShader)
#undef glDeleteTextures
#define glDeleteTextures (*::platform::gl::entries->DeleteTextures)
#undef glDeleteVertexArrays
#define glDeleteVertexArrays (*::platform::gl::entries->DeleteVertexArrays)
#undef glDepthFunc
#define glDepthFunc (*::platform::gl::entries->DepthFunc)
#undef glDepthMask
#define glDepthMask (*::platform::gl::entries->DepthMask)
#undef glDisable
#define glDisable (*::platform::gl::entries->Disable)
#undef glDrawArrays
#define glDrawArrays (*::platform::gl::entries->DrawArrays)
#undef glDrawBuffers
#define glDrawBuffers (*::platform::gl::entries->DrawBuffers)
#undef glDrawElements
#define glDrawElements (*::platform::gl::entries->DrawElements)
#undef glDrawElementsInstanced
#define glDrawElementsInstanced (*::platform::gl::entries->DrawElementsInstanced)
#undef glEnable
#define glEnable (*::platform::gl::entries->Enable)
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray (*::platform::gl::entries->EnableVertexAttribArray)
#undef glFinish
#define glFinish (*::platform::gl::entries->Finish)
#undef glFramebufferRenderbuffer
#define glFramebufferRenderbuffer (*::platform::gl::entries->FramebufferRenderbuffer)
#undef glFramebufferTexture2D
#define glFramebufferTexture2D (*::platform::gl::entries->FramebufferTexture2D)
#undef glFrontFace
#define glFrontFace (*::platform::gl::entries->FrontFace)
#undef glGenBuffers
#define glGenBuffers (*::platform::gl::entries->GenBuffers)
#undef glGenFramebuffers
#define glGenFramebuffers (*::platform::gl::entries->GenFramebuffers)
#undef glGenRenderbuffers
#define glGenRenderbuffers (*::platform::gl::entries->GenRenderbuffers)
#undef glGenTextures
#define glGenTextures (*::platform::gl::entries->GenTextures)
#undef glGenVertexArrays
#define glGenVertexArrays (*::platform::gl::entries->GenVertexArrays)
#undef glGetError
#define glGetError (*::platform::gl::entries->GetError)
#undef glGetIntegerv
#define glGetIntegerv (*::platform::gl::entries->GetIntegerv)
#undef glGetProgramInfoLog
#define glGetProgramInfoLog (*::platform::gl::entries->GetProgramInfoLog)
#undef glGetProgramiv
#define glGetProgramiv (*::platform::gl::entries->GetProgramiv)
#undef glGetShaderInfoLog
#define glGetShaderInfoLog (*::platform::gl::entries->GetShaderInfoLog)
#undef glGetShaderiv
#define glGetShaderiv (*::platform::gl::entries->GetShaderiv)
#undef glGetString
#define glGetString (*::platform::gl::entries->GetString)
#undef glGetUniformLocation
#define glGetUniformLocation (*::platform::gl::entries->GetUniformLocation)
#undef glLinkProgram
#define glLinkProgram (*::platform::gl::entries->LinkProgram)
#undef glPixelStorei
#define glPixelStorei (*::platform::gl::entries->PixelStorei)
#undef glReadBuffer
#define glReadBuffer (*::platform::gl::entries->ReadBuffer)
#undef glReadPixels
#define glReadPixels (*::platform::gl::entries->ReadPixels)
#undef glRenderbufferStorage
#define glRenderbufferStorage (*::platform::gl::entries->RenderbufferStorage)
#undef glRenderbufferStorageMultisample
#define glRenderbufferStorageMultisample (*::platform::gl::entries->RenderbufferStorageMultisample)
#undef glShaderSource
#define glShaderSource (*::platform::gl::entries->ShaderSource)
#undef glTexImage2D
#define glTexImage2D (*::platform::gl::entries->TexImage2D)
#undef glTexParameteri
#define glTexParameteri (*::platform::gl::entries->TexParameteri)
#undef glTexSubImage2D
#define glTexSubImage2D (*::platform::gl::entries->TexSubImage2D)
#undef glUniform1f
#define glUniform1f (*::platform::gl::entries->Uniform1f)
#undef glUniform1i
#define glUniform1i (*::platform::gl::entries->Uniform1i)
#undef glUniform2f
#define glUniform2f (*::platform::gl::entries->Uniform2f)
#undef glUniform2i
#define glUniform2i (*::platform::gl::entries->Uniform2i)
#undef glUniform3f
#define glUniform3f (*::platform::gl::entries->Uniform3f)
#undef glUniform4f
#define glUniform4f (*::platform::gl::entries->Uniform4f)
#undef glUniformMatrix3fv
#define glUniformMatrix3fv (*::platform::gl::entries->UniformMatrix3fv)
#undef glUniformMatrix4fv
#define glUniformMatrix4fv (*::platform::gl::entries->UniformMatrix4fv)
#undef glUseProgram
#define glUseProgram (*::platform::gl::entries->UseProgram)
#undef glVertexAttribDivisor
#define glVertexAttribDivisor (*::platform::gl::entries->VertexAttribDivisor)
#undef glVertexAttribPointer
#define glVertexAttribPointer (*::platform::gl::entries->VertexAttribPointer)
#undef glViewport
#define glViewport (*::platform::gl::entries->Viewport)
#endif

namespace platform::gl {

// Whether asking for the error state waits for the GPU to run every command sent so far. In the
// browser it does (WebGL's commands go to another process), which would cost the page the
// overlap of its own work with the GPU's every frame.
#ifdef __EMSCRIPTEN__
inline constexpr bool kErrorQueryWaits = true;
#else
inline constexpr bool kErrorQueryWaits = false;
#endif

// Whether the current context is desktop OpenGL (else OpenGL ES or WebGL).
inline bool IsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return entries->isDesktop();
#endif
}

// The current context's version, major * 10 + minor (33 for 3.3).
inline int Version() {
#ifdef __EMSCRIPTEN__
  return 30;  // WebGL 2 is OpenGL ES 3.0
#else
  return entries->version();
#endif
}

}  // namespace platform::gl
