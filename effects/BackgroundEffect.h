#pragma once
// A full-screen background quad in the world: a unit square (scaled by its node) whose
// corners follow a cycling gradient and cross-fade to each gradient published on its
// variable. Unlike the UI drawer it works every frame.
#include "effects/GradientCycle.h"
#include "engine/core/Component.h"
#include "framework/Subscriptions.h"

namespace engine::render {
class WorldMesh;
}

class BackgroundEffect : public engine::Component, public GradientCycle {
public:
    // The drawable that holds and draws the quad; the object's own one when not set.
    engine::render::WorldMesh* meshFilter = nullptr;
    VertexColorGradientVar* vertexColorGradientVar = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

private:
    Subscriptions subscriptions_;
};
