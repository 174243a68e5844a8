/*
 * Each lookup tries the UI node first and the world node second, so an object with both counts as
 * UI everywhere. The pointers lead into the object's own component and must not outlive it.
 */
#include "effects/Nodes.h"

#include "engine/core/SceneObject.h"
#include "engine/render/World2D.h"
#include "engine/ui/UINode.h"

namespace effects {

engine::anim::Animatable* NodeOf(const engine::SceneObject& object) {
    if (auto* ui = object.GetComponent<engine::ui::UINode>()) {
        return ui;
    }
    return object.GetComponent<engine::render::WorldNode>();
}

float* RotationOf(const engine::SceneObject& object) {
    if (auto* ui = object.GetComponent<engine::ui::UINode>()) {
        return &ui->rotation;
    }
    if (auto* world = object.GetComponent<engine::render::WorldNode>()) {
        return &world->rotation;
    }
    return nullptr;
}

bool ParentsMirror(const engine::SceneObject& object) {
    engine::render::Affine2D above;
    if (auto* ui = object.GetComponent<engine::ui::UINode>()) {
        if (auto* parent = ui->parentNode()) {
            above = parent->canvasTransform();
        }
    } else if (auto* world = object.GetComponent<engine::render::WorldNode>()) {
        if (auto* parent = world->parentNode()) {
            above = parent->worldTransform();
        }
    }
    // A negative determinant means the axes have changed handedness. Without rotation, one flip (a
    // = -1, d = 1) gives -1, while flips on both axes (-1 and -1) give 1 and cancel out.
    return above.a * above.d - above.b * above.c < 0;
}

}  // namespace effects
