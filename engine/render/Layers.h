#pragma once
// Render layers of scene objects. Drawables carry the layer; an object's layer is
// the layer of the first drawable at or below it, so an object that draws nothing
// itself still has the layer of what it holds.
namespace engine {
class SceneObject;
}

namespace engine::render {

// The first drawable's layer, the object's own first, then depth-first through its
// children, active or not; 0 when nothing at or below it draws.
int ObjectLayer(const SceneObject& object);
// Puts the object's own drawables (not its children's) on a layer.
void SetObjectLayer(SceneObject& object, int layer);

}  // namespace engine::render
