#include "platform/render/RenderShaders.h"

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
out vec4 vColor;
out vec4 vPatternColor;
out vec4 vPattern;
out vec4 vLight;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // Rotation times inverse scale: the normal matrix of a scaled, rotated shape.
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv * aPattern.yz;
    vColor = aColor;
    vPatternColor = aPatternColor;
    vPattern = aPattern;
    vLight = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

const char* const RenderShaders::litFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vPatternColor;
in vec4 vPattern;
in vec4 vLight;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
// Mode (0 none, 1 linear, 2 exponential, 3 exponential squared), density, start, end.
uniform vec4 uFog;
uniform sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;
out vec4 fragColor;

vec3 Surface() {
    float kind = vPattern.x;
    vec3 a = vColor.rgb;
    vec3 b = vPatternColor.rgb;
    if (kind < 0.5) return a;
    if (kind < 1.5) {
        vec2 cell = floor(vUv);
        return mod(cell.x + cell.y, 2.0) < 0.5 ? a : b;
    }
    if (kind < 2.5) {
        vec2 brick = vUv * vec2(2.0, 4.0);
        if (mod(floor(brick.y), 2.0) > 0.5) brick.x += 0.5;
        vec2 f = fract(brick);
        return (f.x < 0.05 || f.y < 0.1) ? b : a;
    }
    if (kind < 3.5) {
        vec2 f = fract(vUv);
        return (f.x > 0.2 && f.x < 0.8 && f.y > 0.25 && f.y < 0.8) ? b : a;
    }
    return fract(vUv.y) < 0.5 ? a : b;
}

float Lit(float slope) {
    if (uShadowStrength <= 0.0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = uShadowTexel * (0.5 + 1.5 * slope);
    float lit = 0.0;
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, p.z - bias));
    lit += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, p.z - bias));
    return 1.0 - uShadowStrength * (1.0 - lit * 0.25);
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

const char* const RenderShaders::depthFragment = R"(
void main() {
}
)";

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

const char* const RenderShaders::lineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";
