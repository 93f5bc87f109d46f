/*
 * Holds the surface size, kept to at least 1 by 1 because ToReference divides by it.
 */
#include "platform/ui/Screen.h"

#include <algorithm>

#include "platform/core/StaticState.h"

namespace {
const bool registered = StaticState::Register([] { Screen::Reset(); });
}

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Screen::Reset() {
    width_ = 1280;
    height_ = 720;
}
