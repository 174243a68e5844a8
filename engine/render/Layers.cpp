/*
 * Reads an object's render layer from the first drawable found in a depth-first search, and writes
 * a layer to its own drawables.
 */
#include "engine/render/Layers.h"

#include "engine/core/SceneObject.h"
#include "engine/render/World2D.h"

namespace engine::render {

namespace {
const WorldDrawable* FirstDrawable(const SceneObject& object) {
    if (const auto* own = object.GetComponent<WorldDrawable>()) {
        return own;
    }
    for (const auto& child : object.children()) {
        if (const WorldDrawable* d = FirstDrawable(*child)) {
            return d;
        }
    }
    return nullptr;
}
}  // namespace

int ObjectLayer(const SceneObject& object) {
    const WorldDrawable* d = FirstDrawable(object);
    return d ? d->layer : 0;
}

// Sets every drawable component of the object. With none, nothing changes, and ObjectLayer still
// reports a child's layer.
void SetObjectLayer(SceneObject& object, int layer) {
    for (const auto& c : object.components()) {
        if (auto* d = dynamic_cast<WorldDrawable*>(c.get())) {
            d->layer = layer;
        }
    }
}

}  // namespace engine::render
