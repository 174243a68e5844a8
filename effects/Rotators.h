#pragma once
// Constant turns. Our nodes are flat and turn only in the screen's plane, so
// SimpleRotate uses the z part of its angle (x and y would tip the node out of the
// plane); SimplyRotate's turn about the vertical axis is drawn as a spin, the node's
// width following the cosine of the angle, as a coin or a card turning in place.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

enum class Space { Self, World };

class SimpleRotate : public engine::Component {
public:
    engine::Vector3 angle;  // degrees per second
    Space relativeTo = Space::Self;

protected:
    void Update() override;
};

class SimplyRotate : public engine::Component {
public:
    float rotation = 0;  // degrees per second

    // Degrees turned so far.
    float turned() const { return turned_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    float turned_ = 0;
    float width_ = 1;  // the x scale facing the viewer
};
