#pragma once
// The tweening service: move a node to a world position over a time, after a delay,
// eased by a curve (evaluated on 0..1 of the time, 0 at the start and 1 at the end).
// Tweens advance on game time in the late updates.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/anim/Animatable.h"
#include "engine/core/Math.h"

namespace engine {
class World;
}

namespace engine::anim {

using TweenId = std::uint64_t;

class Tween {
public:
    // Starts a move; a new move of the same target replaces the running one.
    static TweenId MoveTo(Animatable& target, Vector3 worldPosition, float seconds, float delay = 0,
                          AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1),
                          std::function<void()> onComplete = {});
    static void Cancel(TweenId id);
    static void CancelAll(const Animatable& target);
    static bool IsRunning(TweenId id);
    static bool IsTweening(const Animatable& target);
    static std::size_t ActiveCount();

    // Hooks the service into a world's frame (once per world; MoveTo does it for the
    // current world). Advance steps every tween by `deltaTime` seconds.
    static void Attach(World& world);
    static void Advance(float deltaTime);
};

}  // namespace engine::anim
