#pragma once
#include <array>
#include <cstdint>
#include <vector>

// The pixels of one rendered frame, RGBA with 8 bits a channel, top row first.
class FrameCapture {
public:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // x from the left, y from the top.
    std::array<uint8_t, 4> Pixel(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};
