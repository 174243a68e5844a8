// A headless program with a screens canvas and the pt-BR texts; helpers to step,
// tap and look. `beforeFrame` runs before every stepped frame (deliveries).
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "engine/ui/UINode.h"
#include "ui/Strings.h"
#include "ui/UIBase.h"

class ScreensRig : public testing::Test {
protected:
    // Builds a new headless program for each test, with "Screens" as the root that Find and Tap
    // start from. A failed assertion here keeps the test body from running, so tests can rely on
    // `program` and `screens` being set.
    void SetUp() override {
        engine::automation::ProgramOptions options;
        options.headless = true;
        program = std::make_unique<engine::automation::Program>(options);
        ASSERT_TRUE(program->ok());
        screens = &program->world().CreateObject("Screens");
        screens->AddComponent<engine::ui::Canvas>();
        screens->AddComponent<engine::ui::UINode>().Stretch();
    }
    // Ends the program while the fixture's other members still exist, so screens can let go of
    // variables such as coreState before those are destroyed.
    void TearDown() override { program.reset(); }

    // Shows a screen as the state machine would.
    void Show(UI::UIBase& screen) {
        // Init comes before the state change, so the screen is ready when its own ID arrives in
        // coreState. The 40 frames that follow are two thirds of a second, time for opening
        // movements to run.
        screen.Init();
        coreState = UI::ToInt(screen.IDState);
        Frames(40);
    }
    // Game frames (1/60 s each) without drawing; finished store reads are delivered first.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The hook may be empty; when set it runs ahead of the frame, so what it delivers is
            // seen by that same frame.
            if (beforeFrame) {
                beforeFrame();
            }
            // A frame without events: nothing is pressed in it.
            engine::ui::Input::BeginFrame();
            program->world().Frame();
        }
    }
    // The half rounds to the nearest whole frame: 0.33 s is 19.8 frames and steps 20, where plain
    // truncation would give 19.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Saves the picture to disk and also keeps its pixels in memory. At reads those kept pixels,
    // so call this again after anything on screen has changed.
    void Capture(const std::string& name) {
        ASSERT_TRUE(program->Screenshot("screenshots/" + name + ".png"));
        ASSERT_TRUE(program->renderer().ReadPixels(pixels));
    }
    // The offset counts from the x and y of the node's canvas rectangle, and the sum is cut down
    // to whole pixels. The rectangle is today's but the pixels are those of the last Capture.
    engine::Color At(engine::SceneObject& o, float dx, float dy) const {
        const auto r = o.GetComponent<engine::ui::UINode>()->canvasRect();
        return pixels.ColorAt(static_cast<int>(r.x + dx), static_cast<int>(r.y + dy));
    }
    // Alpha is not compared. The default 0.06 is about 15 steps of 255 for each channel, so 200
    // against 214 is near and 200 against 217 is not.
    static bool Near(engine::Color a, engine::Color b, float tolerance = 0.06f) {
        return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
               std::fabs(a.b - b.b) < tolerance;
    }
    // Rounds each channel to the nearest step, so 0.5 becomes 128 and prints as 80. Alpha is left
    // out. Channels are expected between 0 and 1, which gives seven characters and the closing
    // zero.
    static std::string Hex(engine::Color c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f),
                      static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
        return buf;
    }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* o = screens->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Press and release at the node's centre are both queued before one program frame, so the
    // whole tap is handled in it. This steps the program and not just the world as Frames does,
    // because the events were injected into the program.
    void Tap(const std::string& path) {
        const auto center = Find(path).GetComponent<engine::ui::UINode>()->screenCenter();
        engine::render::InputEvent down;
        down.kind = engine::render::InputEvent::Kind::PointerDown;
        down.position = center;
        auto up = down;
        up.kind = engine::render::InputEvent::Kind::PointerUp;
        program->Inject(down);
        program->Inject(up);
        program->Frame();
    }

    engine::LogCapture log;
    std::unique_ptr<engine::automation::Program> program;
    engine::SceneObject* screens = nullptr;
    UI::Strings strings = UI::Strings::Load("pt-BR");
    IntVar coreState;
    engine::render::Image pixels;
    std::function<void()> beforeFrame;
};
