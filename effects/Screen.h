#pragma once
// The size of the output the game draws to, in pixels: the window's drawable size, or
// the headless surface's. Zero when nothing is drawing.
#include "engine/core/Math.h"

namespace effects {

struct ScreenSize {
    int width = 0, height = 0;
};
ScreenSize CurrentScreenSize();

}  // namespace effects
