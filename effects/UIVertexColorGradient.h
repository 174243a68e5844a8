#pragma once
// A UI rectangle filled with a four-corner gradient that cycles and cross-fades to each
// gradient published on its variable. It works on every second frame: backgrounds
// change slowly, and that halves the redraws.
#include <cstdint>

#include "effects/GradientCycle.h"
#include "engine/ui/Graphic.h"
#include "framework/Subscriptions.h"

class UIVertexColorGradient : public engine::ui::MeshGraphic, public GradientCycle {
public:
    VertexColorGradientVar* vertexColorGradientVar = nullptr;
    // Queues the variable's current gradient when enabled.
    bool applyOnEnable = false;
    std::int64_t frame = 0;

    UIVertexColorGradient() { raycastTarget = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPopulateMesh(engine::ui::MeshBuilder& mesh, const engine::Rect& localRect) override;

private:
    Subscriptions subscriptions_;
};
