/*
 * Folds the frame's input events into one shared state that the static getters read. BeginFrame
 * must run before the frame's events are fed, or presses, keys and text from the previous frame
 * would be seen again.
 */
#include "engine/ui/Input.h"

#include <algorithm>

namespace engine::ui {

namespace {
struct State {
    Vector2 pointer;
    bool held = false;
    bool down = false;
    bool up = false;
    bool quit = false;
    std::vector<std::string> keys;
    std::string text;
    Vector3 acceleration;
};
// Built on first use, so static initialisers elsewhere can call Input without depending on
// start-up order.
State& S() {
    static State s;
    return s;
}
}  // namespace

// Pointer position, held, quit and acceleration are left alone because they last beyond one frame.
void Input::BeginFrame() {
    State& s = S();
    s.down = false;
    s.up = false;
    s.keys.clear();
    s.text.clear();
}

void Input::Feed(const render::InputEvent& e) {
    State& s = S();
    using K = render::InputEvent::Kind;
    switch (e.kind) {
        case K::PointerDown:
            s.pointer = e.position;
            s.held = true;
            // A press and release fed in the same frame leave down and up both set with held
            // false, which is why Touching() checks down as well.
            s.down = true;
            break;
        case K::PointerUp:
            s.pointer = e.position;
            s.held = false;
            s.up = true;
            break;
        case K::PointerMove:
            s.pointer = e.position;
            break;
        case K::Key:
            s.keys.push_back(e.key);
            break;
        case K::Text:
            s.text += e.text;
            break;
        case K::Quit:
            s.quit = true;
            break;
        case K::Wheel:
        case K::TextEditing:
        case K::Resized:
            break;
    }
}

Vector2 Input::pointerPosition() {
    return S().pointer;
}
bool Input::GetPointer() {
    return S().held;
}
bool Input::GetPointerDown() {
    return S().down;
}
bool Input::GetPointerUp() {
    return S().up;
}
bool Input::GetKeyDown(std::string_view key) {
    const auto& k = S().keys;
    return std::find(k.begin(), k.end(), key) != k.end();
}
const std::string& Input::inputString() {
    return S().text;
}
bool Input::quitRequested() {
    return S().quit;
}
Vector3 Input::acceleration() {
    return S().acceleration;
}
void Input::SetAcceleration(Vector3 value) {
    S().acceleration = value;
}
void Input::Reset() {
    S() = State{};
}

}  // namespace engine::ui
