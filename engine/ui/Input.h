#pragma once
// Input state for the current frame: one pointer (touch or mouse), keys by name (the
// back key is "Escape"), text typed, and the device acceleration (zero on desktop
// unless set, for instance from a setting).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/InputEvent.h"

namespace engine::ui {

class Input {
public:
    // Clears what happened in the previous frame; the program calls it before feeding
    // the frame's events.
    static void BeginFrame();
    static void Feed(const render::InputEvent& event);

    static Vector2 pointerPosition();  // output pixels
    static bool GetPointer();          // held
    static bool GetPointerDown();      // pressed in this frame
    // Held or pressed in this frame: the player is touching the screen.
    static bool Touching() { return GetPointer() || GetPointerDown(); }
    static bool GetPointerUp();  // released in this frame
    static bool GetKeyDown(std::string_view key);
    static bool GetBackKeyDown() { return GetKeyDown("Escape"); }
    static const std::string& inputString();
    static bool quitRequested();

    static Vector3 acceleration();
    static void SetAcceleration(Vector3 value);

    // Forgets everything (tests).
    static void Reset();
};

}  // namespace engine::ui
