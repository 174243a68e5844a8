#pragma once
// Lowers the quality on devices that draw without a graphics processor.
#include "engine/core/Component.h"

class PerformanceConfigurator : public engine::Component {
public:
    static constexpr int LOW_CAPABILITY = 30;
    static constexpr int LOW_QUALITY_LEVEL = 1;

protected:
    void Start() override;
};
