#pragma once
// What animations and tweens move: anything with a position, rotation, scale, opacity
// and colour. UI nodes and world nodes implement it.
#include "engine/core/Math.h"

namespace engine::anim {

class Animatable {
public:
    Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    // Tweens still running on this target end with it.
    virtual ~Animatable();

    virtual Vector3 localPosition() const = 0;
    virtual void SetLocalPosition(Vector3 position) = 0;
    virtual Vector3 worldPosition() const = 0;
    virtual void SetWorldPosition(Vector3 position) = 0;
    // Degrees, clockwise, summed down the node chain; targets that cannot turn stay at 0.
    virtual float worldRotation() const { return 0.0f; }
    virtual void SetWorldRotation(float) {}
    virtual Vector3 localScale() const = 0;
    virtual void SetLocalScale(Vector3 scale) = 0;
    virtual float alpha() const { return 1.0f; }
    virtual void SetAlpha(float) {}
    virtual Color tint() const { return Color::White(); }
    virtual void SetTint(Color) {}
};

}  // namespace engine::anim
