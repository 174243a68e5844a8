#pragma once
// Publishes one gradient on a gradient variable, when enabled or when asked.
#include "effects/VertexColorGradient.h"
#include "engine/core/Component.h"

class VertexColorGradientSet : public engine::Component {
public:
    VertexColorGradientVar* vertexColorGradientVar = nullptr;
    VertexColorGradient vertexColorGradient;
    bool setOnEnable = false;

    void Set();

protected:
    void OnEnable() override;
};
