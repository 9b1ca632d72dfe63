#include "platform/render/GlShaders.h"

namespace platform::glsl {

// Fog shared by everything drawn in the scene: x = mode (0 off, 1 linear, 2 exp, 3 exp2),
// y = start, z = end, w = density. Returns how much of the surface is left. Written without
// branches: software rasterisers work out both sides of a branch anyway, so one exp serves both
// exponential modes.
#define QUORVEL_FOG                                                      \
  "uniform vec4 uFog;\n"                                                 \
  "float FogFactor(float d) {\n"                                         \
  "  float lin = (uFog.z - d) / max(uFog.z - uFog.y, 1e-4);\n"           \
  "  float e = uFog.w * d;\n"                                            \
  "  float f = uFog.x < 1.5 ? lin : exp(-(uFog.x < 2.5 ? e : e * e));\n" \
  "  return uFog.x < 0.5 ? 1.0 : clamp(f, 0.0, 1.0);\n"                  \
  "}\n"

// One draw covers every copy of a mesh: each instance brings its pose and its material.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;  // rgb, glow
layout(location = 10) in vec4 iFlags;    // unlit, additive
layout(location = 11) in vec3 iNormal0;  // the normal matrix, worked out once per object
layout(location = 12) in vec3 iNormal1;
layout(location = 13) in vec3 iNormal2;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec3 vRel;  // from the camera, so faceted normals stay precise far from the origin
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
// Per instance, the same at every corner: flat, so they are neither set up nor interpolated.
flat out vec4 vEmission;
flat out vec4 vFlags;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 w = model * vec4(aPos, 1.0);
  vRel = w.xyz - uCamPos;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv;
  vColor = aColor * iColor;
  vEmission = iEmission;
  vFlags = iFlags;
  gl_Position = uViewProj * w;
}
)";

const char* const kMeshFragment = R"(
in vec3 vRel;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vEmission;
flat in vec4 vFlags;
uniform sampler2D uTex;
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;  // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform samplerCube uSkyCube;
uniform vec3 uSkyTurn;       // cos and sin of the sky's rotation, its exposure
)" QUORVEL_FOG R"(
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oGlow;
// The fog's colour, and the glow it carries: the sky's own haze where fog stands for the sky.
// Programs are built with TEXTURED, SKY_FOG and FACETED as needed, so none does what it need not.
vec4 FogColour(vec3 viewDir) {
#ifdef SKY_FOG
  vec3 d = vec3(uSkyTurn.x * viewDir.x - uSkyTurn.y * viewDir.z, viewDir.y,
                uSkyTurn.y * viewDir.x + uSkyTurn.x * viewDir.z);
  vec4 sky = texture(uSkyCube, d);
  return vec4(sky.rgb * uSkyTurn.z, sky.a * 0.12);
#else
  return vec4(uFogColor, 0.0);
#endif
}
void main() {
  vec4 albedo = vColor;
#ifdef TEXTURED
  albedo *= texture(uTex, vUv);
#endif
  float dist = length(vRel);
  vec3 v = -vRel / max(dist, 1e-4);
#ifdef FACETED
  // The triangle's own plane, from how the position changes across neighbouring pixels;
  // what is drawn faces the camera (back faces are culled), which settles the sign.
  vec3 n = normalize(cross(dFdx(vRel), dFdy(vRel)));
  if (dot(n, v) < 0.0) n = -n;
#else
  vec3 n = normalize(vNormal);
#endif
  vec3 lit;
  if (vFlags.x > 0.5) {
    lit = albedo.rgb;
  } else {
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
    vec3 h = normalize(l + v);
    // Powers by squaring: pow() is dear on software rasterisers and small phone GPUs alike.
    float s = max(dot(n, h), 0.0);
    float s8 = s * s;
    s8 *= s8;
    s8 *= s8;
    float s32 = s8 * s8;
    s32 *= s32;
    float shine = s32 * s8 * 0.35 * step(0.0, dot(n, l));
    // A thin cool rim keeps dark sides from melting into space.
    float e = 1.0 - max(dot(n, v), 0.0);
    float rim = e * e * e * 0.35;
    lit = albedo.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * shine + uAmbient * rim;
  }
  lit += vEmission.rgb;
  float f = FogFactor(dist);
  vec3 glow = vEmission.rgb * vEmission.a * f;
  if (vFlags.y > 0.5) {
    // Added light fades out in fog instead of turning into fog colour.
    oColor = vec4(lit * albedo.a * f, 1.0);
    oGlow = vec4(glow * albedo.a + lit * albedo.a * f * vEmission.a * 0.5, 1.0);
  } else {
    vec4 fog = f < 0.999 ? FogColour(-v) : vec4(0.0);
    oColor = vec4(mix(fog.rgb, lit, f), albedo.a);
    oGlow = vec4(glow + fog.rgb * fog.a * (1.0 - f), albedo.a);
  }
}
)";

const char* const kSkyVertex = R"(
uniform mat3 uBasis;  // camera rotation, then the sky's own turn
uniform vec2 uTan;    // tangent of half the field of view, across and up
out vec3 vDir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vDir = uBasis * vec3(p.x * uTan.x, p.y * uTan.y, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

#define QUORVEL_SKY_NOISE                                  \
  "float Hash(vec3 p) {\n"                                 \
  "  p = fract(p * 0.3183099 + 0.1) * 17.0;\n"             \
  "  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));\n" \
  "}\n"

// The slow part of the sky (gradient and nebula) is drawn once into a cube map, in the sky's own
// unturned frame, and again only when its colours change. Keep in step with SkyMaterial::Sample.
const char* const kSkyBakeFragment = R"(
in vec2 vUv;
uniform int uFace;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uNebula;
uniform vec3 uNebula2;
uniform float uNebulaStrength;
layout(location = 0) out vec4 oColor;
)" QUORVEL_SKY_NOISE R"(
float Noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = x - i;
  vec3 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), u.x),
                 mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), u.x), u.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), u.x),
                 mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), u.x), u.y), u.z);
}
float Fbm(vec3 p) {
  return (0.5 * Noise(p) + 0.25 * Noise(p * 2.03) + 0.125 * Noise(p * 4.01)) / 0.875;
}
void main() {
  vec2 uv = vUv * 2.0 - 1.0;
  vec3 d;
  if (uFace == 0) d = vec3(1.0, -uv.y, -uv.x);
  else if (uFace == 1) d = vec3(-1.0, -uv.y, uv.x);
  else if (uFace == 2) d = vec3(uv.x, 1.0, uv.y);
  else if (uFace == 3) d = vec3(uv.x, -1.0, -uv.y);
  else if (uFace == 4) d = vec3(uv.x, -uv.y, 1.0);
  else d = vec3(-uv.x, -uv.y, -1.0);
  d = normalize(d);
  vec3 col = d.y >= 0.0 ? mix(uHorizon, uTop, smoothstep(0.0, 0.8, d.y))
                        : mix(uHorizon, uBottom, smoothstep(0.0, 0.6, -d.y));
  float n = Fbm(d * 2.5 + vec3(3.1, 1.7, 4.3));
  float band = smoothstep(0.36, 0.78, n);
  float tint = smoothstep(0.3, 0.7, Fbm(d * 1.7 + vec3(9.2, 0.4, 2.8)));
  col += mix(uNebula, uNebula2, tint) * (band * band * (1.5 - 0.5 * band) * uNebulaStrength);
  oColor = vec4(col, band);
}
)";

const char* const kSkyFragment = R"(
in vec3 vDir;  // in the sky's own turned frame; not normalised: nothing below needs it
uniform samplerCube uCube;
uniform vec3 uStar;
uniform vec2 uParams;  // star density, exposure
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oGlow;
)" QUORVEL_SKY_NOISE R"(
// Stars sit in the cells of a grid on each face of a cube around the camera. One hash per cell
// says whether it holds a star, where in the cell and how bright; no branches, so neighbouring
// pixels (shaded together) never wait on each other, and no star is ever cut by a cell edge.
// `f` is the point on the cube's face (xy, -1..1) and which face it is (z).
float Stars(vec3 f, float scale, float chance) {
  vec2 p = f.xy * scale;
  vec2 c = floor(p);
  float h = Hash(vec3(c, f.z * 131.0));
  // Large factors spread even close hash values far apart.
  vec2 at = fract(h * vec2(1731.7, 7919.3)) * 0.5 + 0.25;
  float r = length(p - c - at);
  return step(h, chance) * smoothstep(0.24, 0.0, r) * (0.35 + 0.65 * fract(h * 2999.9));
}
void main() {
  vec3 d = vDir;
  vec4 sky = texture(uCube, d);
  vec3 a = abs(d);
  vec3 f = a.x >= a.y && a.x >= a.z ? vec3(d.yz / a.x, d.x > 0.0 ? 0.0 : 1.0)
         : a.y >= a.z               ? vec3(d.xz / a.y, d.y > 0.0 ? 2.0 : 3.0)
                                    : vec3(d.xy / a.z, d.z > 0.0 ? 4.0 : 5.0);
  // Fewer stars show through bright nebula, as dust would hide them.
  float density = uParams.x * (1.0 - 0.6 * sky.a);
  float stars = Stars(f, 70.0, 0.06 * density) * 1.5 + Stars(f, 170.0, 0.12 * density) * 0.8;
  vec3 col = (sky.rgb + uStar * stars) * uParams.y;
  oColor = vec4(col, 1.0);
  oGlow = vec4((uStar * stars * 0.35 + sky.rgb * sky.a * 0.12) * uParams.y, 1.0);
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlow;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec2 vCorner;
out vec4 vColor;
out float vGlow;
out float vDist;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vGlow = aGlow;
  vDist = length(aPos - uCamPos);
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vGlow;
in float vDist;
)" QUORVEL_FOG R"(
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oGlow;
void main() {
  float r2 = dot(vCorner, vCorner);
  if (r2 > 1.0) discard;
  // A soft halo with a hot core.
  float a = exp(-r2 * 4.0) + exp(-r2 * 24.0) * 0.8;
  vec3 c = vColor.rgb * vColor.a * a * FogFactor(vDist);
  oColor = vec4(c, 1.0);
  oGlow = vec4(c * vGlow, 1.0);
}
)";

const char* const kLineVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kLineFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 oColor;
layout(location = 1) out vec4 oGlow;
void main() {
  oColor = vColor;
  oGlow = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

const char* const kFullscreenVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four bilinear taps cover a 4x4 block of the bigger image, so thin glowing edges are not lost.
const char* const kDownsampleFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexel;  // one texel of the source
layout(location = 0) out vec4 oColor;
void main() {
  vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb;
  c += texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
  oColor = vec4(c * 0.25, 1.0);
}
)";

// Nine-tap Gaussian in five fetches (the linear filter merges neighbouring taps), for any spread.
const char* const kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;  // texel size along the blur direction, times the spread
layout(location = 0) out vec4 oColor;
void main() {
  vec3 c = texture(uSource, vUv).rgb * 0.2270270;
  c += texture(uSource, vUv + uStep * 1.3846154).rgb * 0.3162162;
  c += texture(uSource, vUv - uStep * 1.3846154).rgb * 0.3162162;
  c += texture(uSource, vUv + uStep * 3.2307692).rgb * 0.0702703;
  c += texture(uSource, vUv - uStep * 3.2307692).rgb * 0.0702703;
  oColor = vec4(c, 1.0);
}
)";

// The same Gaussian at a spread of one texel, the usual one, from its nine texels themselves: on
// software GL an unfiltered fetch costs a fraction of a filtered one.
const char* const kTexelBlurFragment = R"(
uniform sampler2D uSource;
uniform ivec2 uAxis;  // (1, 0) across, (0, 1) up
uniform ivec2 uLast;  // the source's last column and row
layout(location = 0) out vec4 oColor;
vec3 Tap(int k) {
  return texelFetch(uSource, clamp(ivec2(gl_FragCoord.xy) + uAxis * k, ivec2(0), uLast), 0).rgb;
}
void main() {
  vec3 c = Tap(0) * 0.2270270;
  c += (Tap(1) + Tap(-1)) * 0.1945946;
  c += (Tap(2) + Tap(-2)) * 0.1216216;
  c += (Tap(3) + Tap(-3)) * 0.0540541;
  c += (Tap(4) + Tap(-4)) * 0.0162162;
  oColor = vec4(c, 1.0);
}
)";

// The near and wide glows summed, small.
const char* const kCompositeFragment = R"(
in vec2 vUv;
uniform sampler2D uNear;
uniform sampler2D uFar;
uniform float uBloom;
layout(location = 0) out vec4 oColor;
void main() {
  // The near glow is this image's own size: its texel needs no filtering.
  vec3 g = texelFetch(uNear, ivec2(gl_FragCoord.xy), 0).rgb * 1.2 + texture(uFar, vUv).rgb * 1.6;
  oColor = vec4(min(g * uBloom, vec3(1.0)), 1.0);
}
)";

// A filtered copy: the bloom over the frame (blended), or the frame stretched to the window.
const char* const kUpsampleFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
layout(location = 0) out vec4 oColor;
void main() {
  oColor = vec4(texture(uSource, vUv).rgb, 1.0);
}
)";

// The edge filter's start: the scene with the bloom laid over it by screen blending, which lifts
// dark pixels fully and eases off towards white.
#define QUORVEL_FINISH                                \
  "in vec2 vUv;\n"                                    \
  "uniform sampler2D uSource;\n"                      \
  "uniform sampler2D uBloom;\n"                       \
  "uniform float uBloomOn;\n"                         \
  "layout(location = 0) out vec4 oColor;\n"           \
  "vec3 WithBloom(vec3 c) {\n"                        \
  "  vec3 g = texture(uBloom, vUv).rgb * uBloomOn;\n" \
  "  return c + g * (1.0 - c);\n"                     \
  "}\n"

// The scene's texels around the one a pixel shows, for the edge filter, which runs at the
// scene's own size (a fetch without filtering is the cheapest there is).
const char* const kEdgeTaps = QUORVEL_FINISH R"(
uniform vec2 uTexel;  // one texel of the scene
uniform ivec2 uLast;  // the scene's last column and row
vec3 Px(ivec2 d) { return texelFetch(uSource, clamp(ivec2(gl_FragCoord.xy) + d, ivec2(0), uLast), 0).rgb; }
)";

// After kEdgeTaps: whether a pixel lies on an edge, that is where the brightness around
// it changes sharply. Shared by the two passes of the edge filter so that they always agree.
const char* const kEdgeTest = R"(
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
// The brightness of the pixel, the lowest and highest over it and its four neighbours across
// and up; true where the range is too small for an edge.
bool Flat(vec3 centre, out float lo, out float hi) {
  float m = Luma(centre);
  float n = Luma(Px(ivec2(0, 1)));
  float s = Luma(Px(ivec2(0, -1)));
  float e = Luma(Px(ivec2(1, 0)));
  float w = Luma(Px(ivec2(-1, 0)));
  lo = min(m, min(min(n, s), min(e, w)));
  hi = max(m, max(max(n, s), max(e, w)));
  return hi - lo < max(0.04, hi * 0.125);
}
)";

// The first pass: every pixel gets the scene with the bloom, and edge pixels are marked in the
// depth buffer (depth 0; others 1) for the second pass. A software rasteriser shades both sides
// of a branch, so the costly part runs in its own pass, on the marked pixels only.
const char* const kEdgeMarkFragment = R"(
void main() {
  vec3 centre = Px(ivec2(0, 0));
  float lo, hi;
  gl_FragDepth = Flat(centre, lo, hi) ? 1.0 : 0.0;
  oColor = vec4(WithBloom(centre), 1.0);
}
)";

// The second pass, drawn at depth one half where the first marked edges: the stair-stepped
// edge is softened, then the bloom goes on. It finds which way the edge runs from the pixel's
// four diagonal neighbours and blends a few bilinear taps along that line.
const char* const kEdgeSmoothFragment = R"(
vec3 At(vec2 uv) { return texture(uSource, uv).rgb; }
vec3 Smoothed() {
  vec3 centre = Px(ivec2(0, 0));
  float lo, hi;
  if (Flat(centre, lo, hi)) return centre;
  float ne = Luma(Px(ivec2(1, 1)));
  float nw = Luma(Px(ivec2(-1, 1)));
  float se = Luma(Px(ivec2(1, -1)));
  float sw = Luma(Px(ivec2(-1, -1)));
  vec2 along = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
  float bias = max((ne + nw + se + sw) * 0.03125, 1.0 / 128.0);
  along *= 1.0 / (min(abs(along.x), abs(along.y)) + bias);
  along = clamp(along, vec2(-8.0), vec2(8.0)) * uTexel;
  vec3 near = 0.5 * (At(vUv - along * (1.0 / 6.0)) + At(vUv + along * (1.0 / 6.0)));
  vec3 far = 0.5 * near + 0.25 * (At(vUv - along * 0.5) + At(vUv + along * 0.5));
  float f = Luma(far);
  return (f < lo || f > hi) ? near : far;
}
void main() {
  oColor = vec4(WithBloom(Smoothed()), 1.0);
}
)";

const char* const kQuadVertex = R"(
layout(location = 0) in vec2 aPos;  // pixels, origin top left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kQuadFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 oColor;
void main() {
  vec4 t = vUv.x < -0.5 ? vec4(1.0) : texture(uTex, vUv);
  oColor = t * vColor;
}
)";

// Large quads without an image: a texture fetch is most of what a pixel costs on software GL.
const char* const kSolidQuadFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main() {
  oColor = vColor;
}
)";

#undef QUORVEL_FOG
#undef QUORVEL_SKY_NOISE
#undef QUORVEL_FINISH

}  // namespace platform::glsl
