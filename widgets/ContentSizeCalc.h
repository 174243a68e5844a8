#pragma once
// Sizes a horizontal strip to its content: the width reaches one and a half widths
// past its right-most active child, the strip moves to the left edge, and against
// a parent it is pivoted so that a short strip sits where the row expects it.
#include "engine/core/Component.h"

namespace engine::ui {
class UINode;
}

namespace UI {

class ContentSizeCalc : public engine::Component {
public:
    static constexpr float PIVOT_ODD = 0.66f;
    static constexpr float PIVOT_EVEN = 1.0f;

    engine::ui::UINode* parent = nullptr;

    void Calculate();
};

}  // namespace UI
