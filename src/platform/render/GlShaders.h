// GLSL sources of the renderer, written once for both desktop OpenGL 3.3 core and OpenGL ES 3:
// the #version line (and ES precision) is put in front when the context is known.
#pragma once

namespace platform::glsl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSkyBakeFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kFullscreenVertex;
extern const char* const kDownsampleFragment;
extern const char* const kBlurFragment;
extern const char* const kTexelBlurFragment;
extern const char* const kCompositeFragment;
extern const char* const kUpsampleFragment;
extern const char* const kEdgeTaps;
extern const char* const kEdgeTest;            // after kEdgeTaps
extern const char* const kEdgeMarkFragment;    // after kEdgeTest
extern const char* const kEdgeSmoothFragment;  // after kEdgeTest
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;
extern const char* const kSolidQuadFragment;

}  // namespace platform::glsl
