#pragma once
// Moves a node to another node's place, optionally from a third one's, with the
// tweening service.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::anim {
class Animatable;
}

class AnimationGotoTarget : public engine::Component {
public:
    engine::anim::Animatable* movable = nullptr;
    engine::anim::Animatable* target = nullptr;
    engine::anim::Animatable* origin = nullptr;
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float time = 0.5f;  // seconds
    float delay = 0;    // seconds

    void Play(bool setToOrigin);
};
