// The effects run in a headless program whose clock steps 1/64 s, a step that adds up
// exactly, so "half a second" is 32 frames and not 30-or-31.
#pragma once
#include <memory>

#include "engine/core/Clock.h"
#include "tests/support/Headless.h"

namespace effects_test {

constexpr float STEP = 1.0f / 64.0f;
constexpr int FRAMES_PER_SECOND = 64;

struct Rig : presentation_test::Headless {
    explicit Rig(int w = 720, int h = 1280) : Headless(w, h) {
        dynamic_cast<engine::SteppedTimeSource&>(program.world().clock().source()).SetStep(STEP);
    }
    // Frames until `done` holds, at most `limit`; -1 when it never did.
    template <class F>
    int FramesUntil(F done, int limit = 1000) {
        for (int i = 1; i <= limit; ++i) {
            program.Frame();
            if (done()) {
                return i;
            }
        }
        return -1;
    }
};

// One colour over the whole cycle.
inline engine::Gradient Solid(engine::Color c) {
    engine::Gradient g;
    g.colorKeys = {{c, 0}};
    g.alphaKeys = {{1, 0}};
    return g;
}

// Black at 0 to white at 1: the red channel reads the cycle time back.
inline engine::Gradient Ramp() {
    engine::Gradient g;
    g.colorKeys = {{engine::Color{0, 0, 0, 1}, 0}, {engine::Color{1, 1, 1, 1}, 1}};
    g.alphaKeys = {{1, 0}};
    return g;
}

}  // namespace effects_test
