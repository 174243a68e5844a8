/*
 * Evaluates key-framed curves and colour gradients, and builds two-key curves from end points. A
 * curve clamps to its end keys and otherwise blends the surrounding pair with a cubic Hermite; a
 * gradient blends linearly through a shared template. Both rely on keys sorted by time and do not
 * sort them.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // This finds the first key strictly later than time. The two clamps above keep it from being
    // the first key or the end, so next - 1 is valid.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) {
        return k1.value;
    }
    const float t = (time - k0.time) / dt;
    const float t2 = t * t, t3 = t2 * t;
    // Tangents are slopes per unit of time, hence the factor dt below. At t = 0.5 the values weigh
    // 0.5 each and the tangents 0.125 and -0.125.
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
    return {{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return {{{t0, v0, 0, 0}, {t1, v1, 0, 0}}};
}

AnimationCurve AnimationCurve::EaseOut(float t0, float v0, float t1, float v1) {
    const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
    // Leaves at twice the mean slope and arrives flat: from (0, 0) to (1, 1) the value at 0.5 is
    // already 0.75.
    return {{{t0, v0, 2 * slope, 2 * slope}, {t1, v1, 0, 0}}};
}

AnimationCurve AnimationCurve::EaseIn(float t0, float v0, float t1, float v1) {
    const float slope = (t1 != t0) ? (v1 - v0) / (t1 - t0) : 0.0f;
    return {{{t0, v0, 0, 0}, {t1, v1, 2 * slope, 2 * slope}}};
}

namespace {
template <class Key, class Get, class Mix>
auto Sample(const std::vector<Key>& keys, float time, Get get, Mix mix) {
    // Needs at least one key, so callers test for empty lists first.
    if (time <= keys.front().time) {
        return get(keys.front());
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float t = span > 0 ? (time - keys[i - 1].time) / span : 1.0f;
            return mix(get(keys[i - 1]), get(keys[i]), t);
        }
    }
    return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float time) const {
    // White and opaque hold where a key list is empty; alpha keys override the alpha of the colour
    // keys.
    Color c{1, 1, 1, 1};
    if (!colorKeys.empty()) {
        c = Sample(
            colorKeys, time, [](const GradientColorKey& k) { return k.color; },
            [](Color a, Color b, float t) { return Color::Lerp(a, b, t); });
    }
    if (!alphaKeys.empty()) {
        c.a = Sample(
            alphaKeys, time, [](const GradientAlphaKey& k) { return k.alpha; },
            [](float a, float b, float t) { return a + (b - a) * t; });
    }
    return c;
}

}  // namespace engine
