#pragma once
// Four corner colours that each follow their own gradient over a cycle time, and the
// asset that publishes one to the drawers. Corner order: 0 top-left, 1 bottom-left,
// 2 bottom-right, 3 top-right.
#include <vector>

#include "engine/core/Math.h"
#include "framework/SubscriberList.h"

struct VertexColorGradient {
    std::vector<engine::Gradient> vertex;
    // The last evaluation, one colour per corner gradient.
    std::vector<engine::Color> colors;

    friend bool operator==(const VertexColorGradient&, const VertexColorGradient&) = default;

    bool Valid() const { return !vertex.empty(); }
    // Every corner at `time`; returns this record's own cache.
    std::vector<engine::Color>& Evaluate(float time);
    // `colors[i]` = corner i of `a` blended towards `b` by `t` (clamped), for the corners
    // all three have.
    static void EvaluateLerp(VertexColorGradient& a, VertexColorGradient& b, float t, float time,
                             std::vector<engine::Color>& colors);
};

// Like the other variable assets, but every assignment is an event of its own: a
// gradient published twice is faded in twice.
class VertexColorGradientVar {
public:
    SubscriberList<VertexColorGradient> ValueSet;

    const VertexColorGradient& Value() const { return _value; }
    void Value(const VertexColorGradient& value);

private:
    VertexColorGradient _value;
};
