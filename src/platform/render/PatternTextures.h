#pragma once
#include <cstdint>
#include <vector>

// The surface patterns as one array texture of masks (0 the material's colour, 1 its pattern
// colour), one layer per pattern, mipmapped and filtered anisotropically, so that a road's lines
// or a far wall's bricks average into their mixture instead of shimmering. Each layer holds one
// period of its pattern; the shader scales the surface's coordinates to it.
class PatternTextures {
public:
    static constexpr int kSize = 256;
    // Layers in the order of TexturePattern, from Checker on.
    static constexpr int kLayers = 4;

    // The masks of every layer, kSize * kSize bytes each, supersampled at the edges.
    static std::vector<uint8_t> Masks();
    // Builds the texture in the current context and returns its name.
    static unsigned Create();
};
