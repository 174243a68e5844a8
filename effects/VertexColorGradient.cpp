/*
 * Samples corner gradients into each record's own cache, blends two records, and publishes
 * gradients to subscribers.
 */
#include "effects/VertexColorGradient.h"

#include <algorithm>

std::vector<engine::Color>& VertexColorGradient::Evaluate(float time) {
    if (colors.size() != vertex.size()) {
        colors.assign(vertex.size(), engine::Color::White());
    }
    for (std::size_t i = 0; i < vertex.size(); ++i) {
        colors[i] = vertex[i].Evaluate(time);
    }
    return colors;
}

void VertexColorGradient::EvaluateLerp(VertexColorGradient& a, VertexColorGradient& b, float t,
                                       float time, std::vector<engine::Color>& colors) {
    const auto& from = a.Evaluate(time);
    const auto& to = b.Evaluate(time);
    // The shortest list sets the limit, so callers size `colors` beforehand: an empty one stays
    // empty.
    const std::size_t n = std::min({from.size(), to.size(), colors.size()});
    for (std::size_t i = 0; i < n; ++i) {
        colors[i] = engine::Color::Lerp(from[i], to[i], t);
    }
}

void VertexColorGradientVar::Value(const VertexColorGradient& value) {
    _value = value;
    if (!ValueSet.Empty()) {
        // Handlers get a copy, so one that assigns the variable again cannot change what later
        // handlers receive.
        const VertexColorGradient stored = _value;
        ValueSet.Raise(stored);
    }
}
