/*
 * Keeps one chosen object at a time on this object's render layer so that a second camera can show
 * it. While enabled, it listens to the target variable, and each value set there reaches
 * OnSetTarget, which moves layers, switches the camera object and places this one. A null value
 * ends the close-up.
 */
#include "ui/ItenCamera.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Layers.h"
#include "engine/render/World2D.h"

namespace {
using TargetDelegate = DelegateGeneric<engine::SceneObject*>;
}

void ItenCamera::ApplyLayerToAllChildren(engine::SceneObject& parent, std::int32_t layer) {
    for (const auto& child : parent.children()) {
        ApplyLayerToAllChildren(*child, layer);
    }
    engine::render::SetObjectLayer(parent, layer);
}

void ItenCamera::OnEnable() {
    if (itenCamera) {
        itenCamera->SetActive(false);
    }
    if (targetObj) {
        subscriptions_.Add(targetObj->ValueSet,
                           TargetDelegate::Bind<&ItenCamera::OnSetTarget>(this));
    }
}

void ItenCamera::OnDisable() {
    subscriptions_.Clear();
}

void ItenCamera::OnSetTarget(engine::SceneObject* const& newTarget) {
    if (!newTarget) {
        if (itenCamera) {
            itenCamera->SetActive(false);
        }
        if (target) {
            ApplyLayerToAllChildren(*target, originalLayer);
        }
        // Restored once; a second clear must not touch an object that moved on.
        target = nullptr;
        return;
    }
    // Setting the same target again skips this restore; the object simply stays on the close-up
    // layer.
    if (target && target != newTarget) {
        // Only one object is on the close-up layer at a time.
        ApplyLayerToAllChildren(*target, originalLayer);
    }
    target = newTarget;
    // Negative means nothing is recorded yet. This must be read before the move below, which would
    // overwrite the layer to remember.
    if (originalLayer < 0) {
        originalLayer = engine::render::ObjectLayer(*newTarget);
    }
    ApplyLayerToAllChildren(*newTarget, engine::render::ObjectLayer(gameObject()));
    if (itenCamera) {
        itenCamera->SetActive(true);
    }
    auto* self = gameObject().GetComponent<engine::render::WorldNode>();
    const engine::SceneObject* parent = newTarget->parent();
    const auto* parentNode = parent ? parent->GetComponent<engine::render::WorldNode>() : nullptr;
    // The position comes from the target's parent; without a WorldNode on both sides, this object
    // stays where it is.
    if (self && parentNode) {
        self->SetWorldPosition(parentNode->worldPosition());
    }
}
