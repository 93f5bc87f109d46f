#include "platform/render/PatternTextures.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/render/Window.h"

namespace {
// Each mask over one period of its pattern, u and v in 0..1; they follow the shapes the patterns
// always had: checker squares, running-bond bricks with mortar, window panes, stripes.
float Checker(float u, float v) {
    return (u < 0.5f) != (v < 0.5f) ? 1.0f : 0.0f;
}

// One brick across a period and two courses up it, every other course shifted by half a brick.
float Brick(float u, float v) {
    float x = u, y = v * 2;
    if (std::fmod(std::floor(y), 2.0f) > 0.5f) x += 0.5f;
    const float fx = x - std::floor(x), fy = y - std::floor(y);
    return (fx < 0.05f || fy < 0.1f) ? 1.0f : 0.0f;
}

float Windows(float u, float v) {
    return (u > 0.2f && u < 0.8f && v > 0.25f && v < 0.8f) ? 1.0f : 0.0f;
}

float Stripes(float, float v) {
    return v < 0.5f ? 0.0f : 1.0f;
}

float (*const kShapes[PatternTextures::kLayers])(float, float) = {Checker, Brick, Windows, Stripes};
constexpr int kSuper = 4;
constexpr float kAnisotropy = 8;

// Up to 8 samples along a slanted view where the hardware filters them; a software rasteriser
// takes each of them one by one, so it keeps to trilinear filtering, which already averages.
float AnisotropicSamples() {
    if (!epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") &&
        !epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        return 1;
    if (Window::softwareGl()) return 1;
    float most = 1;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
    return std::fmin(most, kAnisotropy);
}
} // namespace

std::vector<uint8_t> PatternTextures::Masks() {
    std::vector<uint8_t> out(static_cast<size_t>(kLayers) * kSize * kSize);
    for (int layer = 0; layer < kLayers; ++layer)
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                float sum = 0;
                for (int sy = 0; sy < kSuper; ++sy)
                    for (int sx = 0; sx < kSuper; ++sx)
                        sum += kShapes[layer]((static_cast<float>(x) + (sx + 0.5f) / kSuper) / kSize,
                                              (static_cast<float>(y) + (sy + 0.5f) / kSuper) / kSize);
                out[(static_cast<size_t>(layer) * kSize + static_cast<size_t>(y)) * kSize +
                    static_cast<size_t>(x)] =
                    static_cast<uint8_t>(std::lround(sum / (kSuper * kSuper) * 255));
            }
    return out;
}

unsigned PatternTextures::Create() {
    const std::vector<uint8_t> masks = Masks();
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_R8, kSize, kSize, kLayers, 0, GL_RED, GL_UNSIGNED_BYTE,
                 masks.data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (const float samples = AnisotropicSamples(); samples > 1)
        glTexParameterf(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_ANISOTROPY_EXT, samples);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    return texture;
}
