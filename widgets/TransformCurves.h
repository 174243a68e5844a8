#pragma once
// Curves that move the component's own node (a UI or a world node): toward a fixed
// position, by a scale factor, or toward another node's position and rotation.
#include "engine/core/Math.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "widgets/CurveAnimation.h"

namespace UI {

// Moves the node from where it is at Play to `dest` (local coordinates).
class PositionCA : public CurveAnimation {
public:
    engine::Vector3 dest;
    engine::Vector3 oPositon;

    void Play() override;

protected:
    void Apply(float value) override;
};

// Scales the node by the curve's value, from its scale at creation.
class ScaleCA : public CurveAnimation {
public:
    engine::Vector3 oScale = engine::Vector3::One();
    // Carried with the editor data; nothing here reads it.
    bool set = false;

    void SetScale(const float& e);

protected:
    void Awake() override;
    void Apply(float value) override { SetScale(value); }
};

// Moves and turns the node toward the node held by `target`, on the chosen world axes.
class GotoTarget : public CurveAnimation {
public:
    TransformVar* target = nullptr;
    bool X = true, Y = true, Z = true;
    float oX = 0, oY = 0, oZ = 0;
    float oR = 0;  // world rotation at the start, degrees

    void OnSetTarget(engine::anim::Animatable* const& node);
    void SetFill(const float& f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Apply(float value) override { SetFill(value); }

private:
    Subscriptions subscriptions_;
};

// From `from` toward `to` the short way round, at t in [0, 1]; degrees.
float LerpAngle(float from, float to, float t);

}  // namespace UI
