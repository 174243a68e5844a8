#pragma once
// Input as the back ends report it. Mouse and touch arrive as one pointer, positions
// in output pixels.
#include <string>

#include "engine/core/Math.h"

namespace engine::render {

struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerUp,
        PointerMove,
        Wheel,
        Key,
        Text,
        TextEditing,
        Resized,
        Quit
    };
    Kind kind = Kind::PointerMove;
    Vector2 position;
    // Wheel: lines scrolled, positive away from the user (up the page).
    float wheel = 0;
    // Key name: "Escape", "Return", "Backspace", "Tab", "Left", "Right", "Delete", ...
    std::string key;
    // Typed text (UTF-8), or the composition of an input method in progress.
    std::string text;
};

}  // namespace engine::render
