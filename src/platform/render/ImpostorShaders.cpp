/*
 * GLSL for drawing bodies into an atlas and showing the results as quads. The clear pair zeroes
 * cells, the cell vertex program fills them, and the quad programs sample them, using alpha as
 * coverage.
 */
#include "platform/render/ImpostorShaders.h"

// The position is already in clip space and passes through untouched; the light matrix serves only
// the shadow lookup coordinates. A dress alpha above 0.5 selects pattern value 5, otherwise 0.
const char* const ImpostorShaders::cellVertex = R"(
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec3 aWorld;
layout(location = 2) in vec3 aNormal;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aDress;
layout(location = 5) in vec4 aLines;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vPatternColor;
out vec4 vPattern;
out vec4 vLight;
void main() {
    vWorld = aWorld;
    vNormal = aNormal;
    vUv = aUv;
    vColor = vec4(aDress.rgb, 1.0);
    vPatternColor = vec4(aLines.rgb, 1.0);
    vPattern = vec4(aDress.a > 0.5 ? 5.0 : 0.0, 1.0, 1.0, aLines.a);
    vLight = uLightViewProj * vec4(aWorld, 1.0);
    gl_Position = aClip;
}
)";

// With z and w both 1, depth lands on the far plane.
const char* const ImpostorShaders::clearVertex = R"(
layout(location = 0) in vec2 aPosition;
void main() {
    gl_Position = vec4(aPosition, 1.0, 1.0);
}
)";

// Zero alpha fails the quads' 0.5 test, so texels no body covers are discarded.
const char* const ImpostorShaders::clearFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(0.0);
}
)";

const char* const ImpostorShaders::quadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProj;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The cell holds colour times coverage over a clear background: dividing by the coverage keeps the
// filtered edge from darkening.
const char* const ImpostorShaders::quadFragment = R"(
in vec2 vUv;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uAtlas, vUv);
    if (texel.a < 0.5) discard;
    fragColor = vec4(texel.rgb / texel.a, 1.0);
}
)";

// Uses the same 0.5 cutoff as the visible quad, so the shadow's outline follows the picture's.
const char* const ImpostorShaders::quadDepthFragment = R"(
in vec2 vUv;
uniform sampler2D uAtlas;
void main() {
    if (texture(uAtlas, vUv).a < 0.5) discard;
}
)";
