#pragma once
// Corner gradients that loop: each corner goes from one colour to another and back over
// the cycle, so the wrap from time 1 to 0 shows no jump.
#include <array>

#include "effects/VertexColorGradient.h"

namespace effects {

engine::Gradient LoopBetween(engine::Color from, engine::Color to);
// Corners in the drawers' order: top-left, bottom-left, bottom-right, top-right.
VertexColorGradient CornerLoops(const std::array<engine::Color, 4>& from,
                                const std::array<engine::Color, 4>& to);

}  // namespace effects
