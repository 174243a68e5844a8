/*
 * Play puts movable at its start before the tween begins; a missing origin or target only skips
 * its own step.
 */
#include "effects/AnimationGotoTarget.h"

#include "engine/anim/Animatable.h"
#include "engine/anim/Tween.h"

void AnimationGotoTarget::Play(bool setToOrigin) {
    if (!movable) {
        return;
    }
    if (setToOrigin && origin) {
        movable->SetWorldPosition(origin->worldPosition());
    }
    if (target) {
        engine::anim::Tween::MoveTo(*movable, target->worldPosition(), time, delay, curve);
    }
}
