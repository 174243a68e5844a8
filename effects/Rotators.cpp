/*
 * SimpleRotate adds to the node's own rotation, while SimplyRotate keeps a separate angle and
 * derives the x scale from it.
 */
#include "effects/Rotators.h"

#include <cmath>

#include "effects/Nodes.h"
#include "engine/anim/Animatable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void SimpleRotate::Update() {
    float* rotationDegrees = effects::RotationOf(gameObject());
    if (!rotationDegrees) {
        return;
    }
    float turn = angle.z * world().clock().deltaTime();
    if (relativeTo == Space::World && effects::ParentsMirror(gameObject())) {
        turn = -turn;
    }
    *rotationDegrees = std::fmod(*rotationDegrees + turn, 360.0f);
}

void SimplyRotate::Start() {
    if (auto* node = effects::NodeOf(gameObject())) {
        // Must be read before the first LateUpdate, which overwrites this scale.
        width_ = node->localScale().x;
    }
}

void SimplyRotate::LateUpdate() {
    auto* node = effects::NodeOf(gameObject());
    if (!node) {
        return;
    }
    turned_ = std::fmod(turned_ + rotation * world().clock().deltaTime(), 360.0f);
    // Only x is rebuilt, from the starting width and not from the last frame's: a width of 2 gives
    // 1 at 60 degrees, almost nothing at 90 and 2 again at 180.
    engine::Vector3 s = node->localScale();
    // The back shows the same face: no mirrored drawing.
    s.x = width_ * std::fabs(std::cos(turned_ * 3.14159265358979f / 180.0f));
    node->SetLocalScale(s);
}
