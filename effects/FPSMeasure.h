#pragma once
// Frames per second in a label, counted over each second of real time.
#include <cstdint>

#include "effects/Wiring.h"
#include "engine/core/Component.h"

namespace engine::ui {
class Label;
}

class FPSMeasure : public engine::Component {
public:
    engine::ui::Label* text = nullptr;
    std::int32_t frames = 0;

protected:
    void OnEnable() override;
    void Update() override;

private:
    double elapsed_ = 0;
};
