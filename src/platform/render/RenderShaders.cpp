/*
 * Holds the GLSL text for meshes, skinned bodies, shadow depth, lines and the sky. The lit vertex
 * shader places each instance and hands world position, normal, surface values and light-space
 * position to the lit fragment shader, which applies sun, shadow, highlight and fog. The body
 * vertex shader writes the same varyings from a palette texture, so one fragment source serves
 * both. Varying names must therefore agree between the stages, and attribute locations must agree
 * with the vertex layouts bound for drawing. The body sources are joined from a shared skinning
 * part during static initialisation.
 */
#include "platform/render/RenderShaders.h"

#include <string>

// Instance attributes (model matrix, colours, pattern) follow the mesh's position, normal and
// texture coordinates at locations 3..9.
const char* const RenderShaders::litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aPatternColor;
layout(location = 9) in vec4 aPattern;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
// One value per instance: a rasteriser on the processor sets up no gradients for them.
flat out vec4 vColor;
flat out vec4 vPatternColor;
flat out vec4 vPattern;
out vec4 vLight;

// Each pattern's mask holds one period of it: checker 2 x 2 units, bricks half a unit, windows and
// stripes one unit.
float PatternPeriod(float kind) {
    return kind < 1.5 ? 2.0 : (kind < 2.5 ? 0.5 : 1.0);
}

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Rotation times inverse scale: the normal matrix of a scaled, rotated shape.
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv * aPattern.yz / PatternPeriod(aPattern.x);
    vColor = aColor;
    vPatternColor = aPatternColor;
    vPattern = aPattern;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Built in three variants, so that no pixel pays for a surface it does not have: SURFACE_PATTERN
// (the mask array), SURFACE_WEB (the bodies' web lines) or neither (one colour). INSTANCE_VARYING
// is the interpolation of the per-instance values, as the vertex shader writes them.
const char* const RenderShaders::litFragment = R"(
#ifndef INSTANCE_VARYING
#define INSTANCE_VARYING
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
INSTANCE_VARYING in vec4 vColor;
INSTANCE_VARYING in vec4 vPatternColor;
INSTANCE_VARYING in vec4 vPattern;
in vec4 vLight;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
// Mode (0 none, 1 linear, 2 exponential, 3 exponential squared), density, start, end.
uniform vec4 uFog;
uniform sampler2DShadow uShadowMap;
uniform mediump sampler2DArray uPatterns;
uniform float uShadowStrength;
uniform float uShadowTexel;
out vec4 fragColor;

vec3 Surface() {
    vec3 a = vColor.rgb;
    vec3 b = vPatternColor.rgb;
#if defined(SURFACE_PATTERN)
    // The vertex shader scaled the coordinates to the pattern's period.
    return mix(a, b, texture(uPatterns, vec3(vUv, vPattern.x - 1.0)).r);
#elif defined(SURFACE_WEB)
    if (vPattern.x < 0.5) return a;
    // Web lines: a grid round and along the limb, a line's width kept to a pixel or so at any
    // distance so it neither shimmers nor vanishes.
    vec2 grid = vUv * vec2(12.0, 14.0);
    vec2 toLine = abs(fract(grid + 0.5) - 0.5);
    vec2 width = fwidth(grid);
    vec2 on = 1.0 - smoothstep(vec2(0.03), vec2(0.03) + width * 1.5, toLine);
    // Far away the lines blend into the suit's colour instead of flickering.
    float fade = clamp(1.0 - max(width.x, width.y) * 2.0, 0.0, 1.0);
    return mix(a, b, max(on.x, on.y) * fade * 0.85);
#else
    return a;
#endif
}

float Lit(float slope) {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = uShadowTexel * (0.5 + 1.5 * slope);
#ifdef ONE_SHADOW_TAP
    // The linear compare filters four texels already: soft enough, a quarter of the cost.
    float lit = texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
    lit *= 0.25;
#endif
    return 1.0 - uShadowStrength * (1.0 - lit);
}

float FogFactor(float distance) {
    if (uFog.x < 0.5) return 1.0;
    if (uFog.x < 1.5) return clamp((uFog.w - distance) / max(uFog.w - uFog.z, 1e-4), 0.0, 1.0);
    float d = uFog.y * distance;
    return uFog.x < 2.5 ? exp(-d) : exp(-d * d);
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 toLight = -uLightDir;
    float facing = dot(n, toLight);
    float diffuse = max(facing, 0.0);
    float lit = diffuse > 0.0 ? Lit(1.0 - clamp(facing, 0.0, 1.0)) : 1.0;
    vec3 toEye = uCameraPos - vWorld;
    vec3 halfway = normalize(toLight + normalize(toEye));
    float gloss = vPattern.w;
    float highlight = diffuse > 0.0 ? gloss * 0.5 * pow(max(dot(n, halfway), 0.0), mix(4.0, 96.0, gloss)) : 0.0;
    vec3 color = Surface() * (uAmbient + uLightColor * diffuse * lit) + uLightColor * highlight * lit;
    color = mix(uFogColor, color, FogFactor(length(toEye)));
    fragColor = vec4(color, vColor.a);
}
)";

// Reads position and model matrix at the same locations as the lit vertex shader, so one instance
// layout can feed both. Normals, texture coordinates and colours play no part in depth and are not
// declared.
const char* const RenderShaders::depthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Has no colour output: the depth that rasterisation derives from gl_Position is all these draws
// leave behind.
const char* const RenderShaders::depthFragment = R"(
void main() {
}
)";

// Positions are already in world space, so there is no model matrix. Location 1 holds a colour
// here, where the lit shaders expect a normal, so lines need a vertex layout of their own.
const char* const RenderShaders::lineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Passes the interpolated colour through without light or fog; its alpha takes effect only while
// blending is enabled.
const char* const RenderShaders::lineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Each body's palette row: three texels per bone (rows of its skinning matrix), then a texel per
// clothing region (alpha 1: web lines), then the lines' colour with the smoothness in alpha.
namespace {
// Bone b takes texels 3b to 3b + 2, so bone 4 reads 12, 13 and 14, and the 51 bone texels make
// room for 17 bones. Indices arrive as floats, and adding 0.5 before the cast rounds them to the
// nearest whole number. The mat4 constructor takes columns while the texels hold rows, hence the
// transpose. Skin gives the first bone aWeight and the second the remainder, so the two shares sum
// to one. Changing the bone count means changing kBoneTexels together with the code that fills the
// palette.
const std::string kBodySkinning = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec2 aBones;
layout(location = 4) in float aWeight;
layout(location = 5) in float aRegion;
uniform sampler2D uPalette;
uniform int uFirstRow;
const int kBoneTexels = 51;
mat4 BoneMatrix(int row, float bone) {
    int b = int(bone + 0.5) * 3;
    vec4 r0 = texelFetch(uPalette, ivec2(b, row), 0);
    vec4 r1 = texelFetch(uPalette, ivec2(b + 1, row), 0);
    vec4 r2 = texelFetch(uPalette, ivec2(b + 2, row), 0);
    return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}
mat4 Skin(int row) {
    return BoneMatrix(row, aBones.x) * aWeight + BoneMatrix(row, aBones.y) * (1.0 - aWeight);
}
)";

// gl_InstanceID starts at 0 in each draw, so uFirstRow selects where the batch's rows begin.
// Region texels run from 51 to 59 and the line colour sits at 60. The region is a vertex
// attribute, so the colour can differ within one body, and these outputs are not flat; the
// fragment shader must be built with a matching INSTANCE_VARYING. A dress alpha above 0.5 sets the
// pattern to 5, which the SURFACE_WEB variant takes as a request for web lines. Blending bones can
// shorten the normal, which the fragment shader normalises again.
const std::string kBodyVertex = kBodySkinning + R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vPatternColor;
out vec4 vPattern;
out vec4 vLight;
void main() {
    int row = uFirstRow + gl_InstanceID;
    mat4 skin = Skin(row);
    vec4 world = skin * vec4(aPosition, 1.0);
    vNormal = mat3(skin) * aNormal;
    vWorld = world.xyz;
    vUv = aUv;
    vec4 dress = texelFetch(uPalette, ivec2(kBoneTexels + int(aRegion + 0.5), row), 0);
    vec4 lines = texelFetch(uPalette, ivec2(kBoneTexels + 9, row), 0);
    vColor = vec4(dress.rgb, 1.0);
    vPatternColor = vec4(lines.rgb, 1.0);
    vPattern = vec4(dress.a > 0.5 ? 5.0 : 0.0, 1.0, 1.0, lines.a);
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

// Uses the same Skin function and palette row as the lit version, so a body's shadow follows the
// pose it is drawn in.
const std::string kBodyDepthVertex = kBodySkinning + R"(
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * Skin(uFirstRow + gl_InstanceID) * vec4(aPosition, 1.0);
}
)";
} // namespace

// These point into the strings above, which must stay unmodified and be defined first in this
// file. Until its dynamic initialisation has run both pointers are null, so other static
// initialisers cannot rely on them.
const char* const RenderShaders::bodyVertex = kBodyVertex.c_str();
const char* const RenderShaders::bodyDepthVertex = kBodyDepthVertex.c_str();

// The point on the far plane behind each pixel, in homogeneous world coordinates: linear across the
// screen (the triangle's w is 1), so the corners' values interpolate to every pixel's exactly.
const char* const RenderShaders::skyVertex = R"(
uniform mat4 uInverseViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInverseViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The division by w happens per pixel, because only the homogeneous far point interpolates
// linearly. The exponent 0.55 lifts the zenith colour in quickly: at up = 0.1 the mix is already
// about 28 percent zenith. uSunDir is the direction the light travels, so it is negated to face
// the sun. The smoothstep limits are cosines: the disc is full within about 1.4 degrees of the
// sun's centre and gone by about 2.
const char* const RenderShaders::skyFragment = R"(
in vec4 vFar;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPos);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uZenith, pow(up, 0.55));
    // Below the horizon the haze stays; a soft glow and a small disc where the sun is.
    float sun = max(dot(dir, -uSunDir), 0.0);
    // sun^24 by squaring: a software rasteriser's pow is a logarithm and an exponential per pixel.
    float sun2 = sun * sun, sun8 = sun2 * sun2 * sun2 * sun2;
    color += vec3(1.0, 0.92, 0.75) * (sun8 * sun8 * sun8 * 0.35 + smoothstep(0.9994, 0.9997, sun) * 0.8);
    fragColor = vec4(color, 1.0);
}
)";
