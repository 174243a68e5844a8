/*
 * Turns curve values into movement of the component's own node. Each class records a starting pose
 * and works out every value from it, not from the previous frame, so steps do not add up.
 * PositionCA records its start in Play, ScaleCA in Awake, and GotoTarget whenever it is given a
 * node to go to.
 */
#include "widgets/TransformCurves.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animatable.h"
#include "widgets/WidgetWiring.h"

namespace UI {

float LerpAngle(float from, float to, float t) {
    // fmod keeps the sign, so one correction by 360 brings delta within 180 either way. From 350
    // to 10, -340 becomes 20, and t = 0.5 returns 360: the result is not wrapped.
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    } else if (delta < -180.0f) {
        delta += 360.0f;
    }
    return from + delta * t;
}

// --- PositionCA ---

void PositionCA::Play() {
    if (auto* node = OwnNode(*this)) {
        // Recorded before the base Play, so that a replay starts from where the node is now.
        oPositon = node->localPosition();
    }
    CurveAnimation::Play();
}

void PositionCA::Apply(float value) {
    if (auto* node = OwnNode(*this)) {
        // Clamped, so a curve that overshoots 1 stops at dest.
        node->SetLocalPosition(
            engine::Vector3::Lerp(oPositon, dest, std::clamp(value, 0.0f, 1.0f)));
    }
}

// --- ScaleCA ---

void ScaleCA::Awake() {
    CompleteWith<&ScaleCA::SetScale>(this);
    if (auto* node = OwnNode(*this)) {
        oScale = node->localScale();
    }
}

void ScaleCA::SetScale(const float& e) {
    if (auto* node = OwnNode(*this)) {
        node->SetLocalScale(oScale * e);
    }
}

// --- GotoTarget ---

void GotoTarget::OnEnable() {
    if (!RequireWire(target, "GotoTarget", "target", *this)) {
        return;
    }
    OnSetTarget(target->Value());
    subscriptions_.Add(
        target->ValueSet,
        DelegateGeneric<engine::anim::Animatable*>::Bind<&GotoTarget::OnSetTarget>(this));
    CompleteWith<&GotoTarget::SetFill>(this);
}

void GotoTarget::OnDisable() {
    subscriptions_.Clear();
}

void GotoTarget::OnSetTarget(engine::anim::Animatable* const& node) {
    auto* self = OwnNode(*this);
    if (!node || !self) {
        return;
    }
    const engine::Vector3 at = self->worldPosition();
    oX = at.x;
    oY = at.y;
    oZ = at.z;
    oR = self->worldRotation();
    Play();
}

void GotoTarget::SetFill(const float& f) {
    auto* self = OwnNode(*this);
    // Read again for each value, so a moving target is followed and one cleared midway stops the
    // movement.
    engine::anim::Animatable* to = target ? target->Value() : nullptr;
    if (!to || !self) {
        return;
    }
    const engine::Vector3 goal = to->worldPosition();
    // Starts from the current position, so an axis that is switched off keeps whatever other code
    // gives it.
    engine::Vector3 at = self->worldPosition();
    // Unclamped, so an overshooting curve overshoots the target too.
    if (X) {
        at.x = oX + (goal.x - oX) * f;
    }
    if (Y) {
        at.y = oY + (goal.y - oY) * f;
    }
    if (Z) {
        at.z = oZ + (goal.z - oZ) * f;
    }
    self->SetWorldPosition(at);
    self->SetWorldRotation(LerpAngle(oR, to->worldRotation(), std::clamp(f, 0.0f, 1.0f)));
}

}  // namespace UI
