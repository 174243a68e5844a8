/*
 * Each loop has three keys, with the second colour at half time and the first at both ends.
 */
#include "effects/GradientLoops.h"

namespace effects {

engine::Gradient LoopBetween(engine::Color from, engine::Color to) {
    engine::Gradient g;
    g.colorKeys = {{from, 0}, {to, 0.5f}, {from, 1}};
    g.alphaKeys = {{from.a, 0}, {to.a, 0.5f}, {from.a, 1}};
    return g;
}

VertexColorGradient CornerLoops(const std::array<engine::Color, 4>& from,
                                const std::array<engine::Color, 4>& to) {
    VertexColorGradient g;
    for (std::size_t i = 0; i < 4; ++i) {
        // Corner i pairs from[i] with to[i], so the arrays' order becomes the gradient's.
        g.vertex.push_back(LoopBetween(from[i], to[i]));
    }
    return g;
}

}  // namespace effects
