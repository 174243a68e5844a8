#pragma once
// Routes input from the back end (or a script) to the UI: presses, drags and releases to
// the node the canvases find under the pointer, keys and text to the focused text field.
#include "engine/render/InputEvent.h"

namespace engine::ui {

class UINode;
class InputField;
class PointerHandler;

class EventSystem {
public:
    // One input event from the back end (or a script): pointer, key, text.
    static void Dispatch(const render::InputEvent& event);
    static InputField* focus();
    static void SetFocus(InputField* field);
    // Pointer travel, in canvas points, before a press becomes a drag.
    static constexpr float DRAG_THRESHOLD = 10.0f;
    static bool dragging();
    static void Forget(const PointerHandler* handler);
    static void Forget(const UINode* node);
    static void Reset();
};

}  // namespace engine::ui
