// A headless program for tests: off-screen 720 × 1280 surface, stepped clock, bundled
// fonts, and helpers to build nodes and send pointer input.
#pragma once
#include <memory>
#include <string>

#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/render/InputEvent.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"

namespace presentation_test {

inline engine::automation::ProgramOptions HeadlessOptions(int w = 720, int h = 1280) {
    engine::automation::ProgramOptions o;
    o.headless = true;
    o.surfaceWidth = w;
    o.surfaceHeight = h;
    return o;
}

// The pointers below are borrowed from the world inside `program`, so they are good only while
// this struct lives. `program` must be built first, because the constructor body adds the canvas
// to its world.
struct Headless {
    explicit Headless(int w = 720, int h = 1280) : program(HeadlessOptions(w, h)) {
        canvasObject = &program.world().CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::ui::Canvas>();
    }

    // Creates a child of `parent` and places it with the given numbers. With `hit` false it gets
    // the UINode alone and no Image. The overload below puts the node straight under the canvas.
    engine::SceneObject& Node(engine::SceneObject& parent, const std::string& name, float x,
                              float y, float w, float h, bool hit = true) {
        engine::SceneObject& o = parent.CreateChild(name);
        o.AddComponent<engine::ui::UINode>().Place(x, y, w, h);
        if (hit) {
            o.AddComponent<engine::ui::Image>();
        }
        return o;
    }
    engine::SceneObject& Node(const std::string& name, float x, float y, float w, float h,
                              bool hit = true) {
        return Node(*canvasObject, name, x, y, w, h, hit);
    }

    // Runs one frame per event, so a press and its release are not handled in the same frame. A
    // Tap therefore advances the program by two frames.
    void Pointer(engine::render::InputEvent::Kind kind, engine::Vector2 at) {
        engine::render::InputEvent e;
        e.kind = kind;
        e.position = at;
        program.Inject(e);
        program.Frame();
    }
    void Tap(engine::Vector2 at) {
        Pointer(engine::render::InputEvent::Kind::PointerDown, at);
        Pointer(engine::render::InputEvent::Kind::PointerUp, at);
    }
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 10) {
        Pointer(engine::render::InputEvent::Kind::PointerDown, from);
        // Starts at 1 because the press already happened at `from`. With 10 steps the moves land
        // at 0.1, 0.2 and so on up to exactly 1.0, so the release comes where the last move ended,
        // after 12 frames. With 0 steps there is no move, only a press at `from` and a release at
        // `to`.
        for (int i = 1; i <= steps; ++i) {
            Pointer(
                engine::render::InputEvent::Kind::PointerMove,
                engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        }
        Pointer(engine::render::InputEvent::Kind::PointerUp, to);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            program.Frame();
        }
    }
    engine::render::Image Shot() {
        engine::render::Image img;
        program.renderer().ReadPixels(img);
        return img;
    }

    engine::automation::Program program;
    engine::SceneObject* canvasObject;
    engine::ui::Canvas* canvas;
};

// Colour distance on 0..255 channels, for pixel probes.
inline int ColorDistance(engine::Color a, engine::Color b) {
    // Adding 0.5 before the cast rounds to the nearest step: 0.5 against 0.25 gives 63.75, which
    // becomes 64.
    auto d = [](float x, float y) { return static_cast<int>(std::abs(x - y) * 255.0f + 0.5f); };
    // The largest channel difference counts, not the sum, and alpha is left out.
    return std::max({d(a.r, b.r), d(a.g, b.g), d(a.b, b.b)});
}

}  // namespace presentation_test
