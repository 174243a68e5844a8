#pragma once
// A second camera that shows one chosen object on its own render layer (the close-up
// of an item): the object is moved onto the layer of this component's object while
// shown and put back afterwards.
#include <cstdint>

#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

namespace engine {
class SceneObject;
}

class ItenCamera : public engine::Component {
public:
    // The layer of the first target ever shown; every target goes back to it.
    std::int32_t originalLayer = -1;
    SceneObjectVar* targetObj = nullptr;
    engine::SceneObject* itenCamera = nullptr;
    engine::SceneObject* target = nullptr;

    // Depth-first: every descendant of `parent`, then `parent` itself.
    static void ApplyLayerToAllChildren(engine::SceneObject& parent, std::int32_t layer);
    void OnSetTarget(engine::SceneObject* const& newTarget);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};
