/*
 * Turns raw input events into calls on pointer handlers and on the focused text field. One static
 * PointerState carries a gesture from press to release: the press picks one handler for pressing
 * and one for dragging, a long enough move turns the press into a drag, and the release ends
 * whichever is running. A handler that is destroyed takes itself out of that state through Forget.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {

struct PointerState {
    bool down = false;
    bool dragging = false;
    Vector2 pressPosition;
    Vector2 last;
    Canvas* canvas = nullptr;
    UINode* pressNode = nullptr;
    PointerHandler* press = nullptr;
    PointerHandler* drag = nullptr;
    InputField* focus = nullptr;
};

PointerState& P() {
    static PointerState s;
    return s;
}

bool Live(const Component* c) {
    return c && c->isActiveAndEnabled() && !c->destroyed();
}

// Climbs from the node to its canvas and returns the nearest live handler that accepts the
// gesture. Press and drag are looked up separately, so a button inside a scrolling list can take
// the press while the list takes the drag.
PointerHandler* FindHandler(UINode* from, bool drag) {
    for (SceneObject* o = from ? &from->gameObject() : nullptr; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && Live(c.get()) && (drag ? h->HandlesDrag() : h->HandlesPress())) {
                return h;
            }
        }
        if (o->GetComponent<Canvas>()) {
            break;
        }
    }
    return nullptr;
}

// The handler must not be null: a component that is no PointerHandler casts to null and would
// match it.
bool HasAncestorHandler(UINode* from, PointerHandler* handler) {
    for (SceneObject* o = from ? &from->gameObject() : nullptr; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (dynamic_cast<PointerHandler*>(c.get()) == handler) {
                return true;
            }
        }
    }
    return false;
}

// Casts across from one base to the other; a handler that is not also a Component counts as not
// live.
bool HandlerLive(PointerHandler* h) {
    return h && Live(dynamic_cast<Component*>(h));
}

}  // namespace

PointerHandler::~PointerHandler() {
    EventSystem::Forget(this);
}

InputField* EventSystem::focus() {
    return P().focus;
}
void EventSystem::SetFocus(InputField* field) {
    PointerState& s = P();
    if (s.focus == field) {
        return;
    }
    InputField* old = s.focus;
    // Changed before Blur, so code run by the old field's Blur already sees the new focus.
    s.focus = field;
    if (old && old->focused()) {
        old->Blur();
    }
}
bool EventSystem::dragging() {
    return P().dragging;
}

void EventSystem::Forget(const PointerHandler* handler) {
    PointerState& s = P();
    if (s.press == handler) {
        s.press = nullptr;
    }
    // Losing the drag handler ends the drag too, but `down` stays set until the release clears the
    // rest.
    if (s.drag == handler) {
        s.drag = nullptr;
        s.dragging = false;
    }
}

void EventSystem::Forget(const UINode* node) {
    if (P().pressNode == node) {
        P().pressNode = nullptr;
    }
}

void EventSystem::Reset() {
    // Drops the focus as well, without calling Blur on the field.
    P() = PointerState{};
}

void EventSystem::Dispatch(const render::InputEvent& e) {
    PointerState& s = P();
    using K = render::InputEvent::Kind;
    PointerEvent pe;
    pe.position = e.position;
    pe.pressPosition = s.pressPosition;
    // Must be worked out before the cases below overwrite s.last.
    pe.delta = e.position - s.last;
    pe.canvas = s.canvas;
    pe.pressNode = s.pressNode;
    pe.dragging = s.dragging;
    switch (e.kind) {
        case K::PointerDown: {
            // Values go by position, in the order the fields are declared; the focus is the one
            // thing kept from the last gesture.
            s = PointerState{false,   false,   e.position, e.position, nullptr,
                             nullptr, nullptr, nullptr,    s.focus};
            s.down = true;
            s.pressNode = Canvas::HitTestAll(e.position, &s.canvas);
            s.press = FindHandler(s.pressNode, false);
            s.drag = FindHandler(s.pressNode, true);
            // A press on the focused field itself keeps its focus.
            if (s.focus && s.press != static_cast<PointerHandler*>(s.focus)) {
                s.focus->Blur();
            }
            pe.pressPosition = e.position;
            pe.delta = {};
            pe.canvas = s.canvas;
            pe.pressNode = s.pressNode;
            if (HandlerLive(s.press)) {
                s.press->OnPointerDown(pe);
            }
            break;
        }
        case K::PointerMove: {
            s.last = e.position;
            if (!s.down) {
                break;
            }
            // Travel is measured in canvas points: at scale 1.5 a move of 12 pixels is 8 points
            // and still a press, while 15 pixels make 10 and start a drag.
            const float scale = s.canvas && s.canvas->scale() > 0 ? s.canvas->scale() : 1.0f;
            const Vector2 d = e.position - s.pressPosition;
            if (!s.dragging && HandlerLive(s.drag) &&
                std::hypot(d.x, d.y) / scale >= DRAG_THRESHOLD) {
                s.dragging = true;
                pe.dragging = true;
                // The press handler is released and dropped, so it gets no click later. A handler
                // that takes both stays, and hears OnPointerUp after OnEndDrag.
                if (HandlerLive(s.press) && s.press != s.drag) {
                    s.press->OnPointerUp(pe);  // a drag is not a press any more
                    s.press = nullptr;
                }
                s.drag->OnBeginDrag(pe);
            }
            // The move that starts a drag also delivers its first OnDrag, right after OnBeginDrag.
            if (s.dragging && HandlerLive(s.drag)) {
                s.drag->OnDrag(pe);
            }
            break;
        }
        case K::PointerUp: {
            s.last = e.position;
            if (!s.down) {
                break;
            }
            s.down = false;
            if (s.dragging) {
                if (HandlerLive(s.drag)) {
                    s.drag->OnEndDrag(pe);
                }
                if (HandlerLive(s.press)) {
                    s.press->OnPointerUp(pe);
                }
            } else if (HandlerLive(s.press)) {
                PointerHandler* press = s.press;
                press->OnPointerUp(pe);
                // Looks again under the release point: sliding off a button before letting go
                // gives no click, while letting go over one of its children does.
                UINode* over = Canvas::HitTestAll(e.position, nullptr);
                if (HandlerLive(press) && HasAncestorHandler(over, press)) {
                    press->OnPointerClick(pe);
                }
            }
            s.dragging = false;
            s.press = nullptr;
            s.drag = nullptr;
            s.pressNode = nullptr;
            break;
        }
        case K::Wheel: {
            UINode* over = Canvas::HitTestAll(e.position, &pe.canvas);
            // The wheel goes to whatever would take a drag at that point, whether or not a press
            // is under way.
            if (PointerHandler* h = FindHandler(over, true); HandlerLive(h)) {
                h->OnScroll(pe, e.wheel);
            }
            break;
        }
        case K::Text:
            if (s.focus) {
                s.focus->OnTextInput(e.text);
            }
            break;
        case K::TextEditing:
            if (s.focus) {
                s.focus->OnComposition(e.text);
            }
            break;
        case K::Key:
            if (s.focus) {
                s.focus->OnKey(e.key);
            }
            break;
        // Nothing to do for a resize: RenderAll reads the renderer's size on each frame.
        case K::Resized:
        case K::Quit:
            break;
    }
}

}  // namespace engine::ui
