#pragma once
#include <array>
#include <cstdint>

struct SDL_Window;

// A pixel of a window as the X server shows it (rows from the top); zeros when it cannot be read.
std::array<uint8_t, 4> ShownPixel(SDL_Window* window, int x, int y);
