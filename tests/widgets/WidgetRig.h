// A world on the stepped clock (eighths of a second, exact in binary) and helpers to
// make objects, wire a component while its object is inactive, then switch it on —
// the order in which the game's composition wires them.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"

namespace widgets_test {

constexpr float STEP = 0.125f;

// Runs a function once, inside the next frame's updates, as game code would.
class OnNextUpdate final : public engine::Component {
public:
    std::function<void()> run;

protected:
    void Update() override {
        if (run) {
            auto once = std::move(run);
            run = nullptr;
            once();
        }
    }
};

struct WidgetRig {
    engine::World world{std::make_unique<engine::SteppedTimeSource>(STEP)};

    // An inactive object with a UI node; activate it once its widget is wired.
    engine::SceneObject& Object(const std::string& name) {
        engine::SceneObject& o = world.CreateObject(name);
        o.SetActive(false);
        o.AddComponent<engine::ui::UINode>().Place(0, 0, 100, 100);
        return o;
    }
    engine::ui::Image& Picture(engine::SceneObject& o, float fill = 1) {
        auto& image = o.AddComponent<engine::ui::Image>();
        image.fillMethod = engine::ui::FillMethod::Horizontal;
        image.fillAmount = fill;
        return image;
    }
    engine::ui::Label& Text(engine::SceneObject& o, const std::string& text = "") {
        auto& label = o.AddComponent<engine::ui::Label>();
        label.SetText(text);
        return label;
    }
    // Runs `f` during the updates of the next frame, and runs that frame.
    void InFrame(std::function<void()> f) {
        if (!caller_) {
            caller_ = &world.CreateObject("_Caller").AddComponent<OnNextUpdate>();
        }
        caller_->run = std::move(f);
        world.Frame();
    }
    void Frames(int n) { world.RunFrames(static_cast<std::uint64_t>(n)); }
    // Frames until `done` holds, at most `limit`; the frames it took.
    template <class F>
    int FramesUntil(F done, int limit = 1000) {
        int n = 0;
        while (!done() && n < limit) {
            world.Frame();
            ++n;
        }
        return n;
    }

private:
    OnNextUpdate* caller_ = nullptr;
};

}  // namespace widgets_test
