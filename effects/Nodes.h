#pragma once
// The motions here move whichever node an object has: a UI node or a world node.
namespace engine {
class SceneObject;
}
namespace engine::anim {
class Animatable;
}

namespace effects {

engine::anim::Animatable* NodeOf(const engine::SceneObject& object);
// Its rotation in degrees, clockwise on the screen; null without a node.
float* RotationOf(const engine::SceneObject& object);
// True when the nodes above it mirror it, so that a turn in its own axes is the
// opposite turn on the screen.
bool ParentsMirror(const engine::SceneObject& object);

}  // namespace effects
