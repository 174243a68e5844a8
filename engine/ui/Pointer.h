#pragma once
// Pointer events. A press goes to the topmost visible graphic that takes presses; the
// event then goes to the first component, on that node or above it, that handles it.
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;
class UINode;

struct PointerEvent {
    Vector2 position;       // output pixels
    Vector2 pressPosition;  // where the press began
    Vector2 delta;          // since the previous event, output pixels
    Canvas* canvas = nullptr;
    UINode* pressNode = nullptr;  // the node hit by the press
    bool dragging = false;
};

// Mixed into a Component. A handler on an inactive or disabled component gets nothing.
class PointerHandler {
public:
    PointerHandler() = default;
    PointerHandler(const PointerHandler&) = delete;
    PointerHandler& operator=(const PointerHandler&) = delete;
    // The event system drops a handler that goes away mid-gesture.
    virtual ~PointerHandler();
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
    // A mouse wheel over the node; lines, positive up the page. Drag handlers get it.
    virtual void OnScroll(const PointerEvent&, float) {}
};

}  // namespace engine::ui
