#include "ui/PassThroughScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UINode.h"

namespace UI {

void PassThroughScreen::OnEnable() {
    // Not from inside the core state's change: the screens after this one in that
    // change would hear the old state after the new one.
    pending_ = FrameSkipper::Skip([this] { Complete(); }, 1);
}

void PassThroughScreen::OnDisable() {
    if (pending_) {
        FrameSkipper::Cancel(pending_);
        pending_.reset();
    }
}

void PassThroughScreen::Complete() {
    pending_.reset();
    // Only while its state still holds: a state changed meanwhile has moved on.
    if (state == State::Intro || state == State::Showing) {
        onComplete.Invoke();
    }
}

PassThroughScreen& BuildPassThroughScreen(engine::SceneObject& screens, const std::string& name,
                                          CoreState id, IntVar& coreState) {
    engine::SceneObject& page = screens.CreateChild(name);
    page.AddComponent<engine::ui::UINode>().Stretch();
    page.SetActive(false);
    auto& screen = page.AddComponent<PassThroughScreen>();
    screen.IDState = id;
    screen.coreState = &coreState;
    screen.timeAnimIntro = 0;
    screen.timeAnimOutro = 0;
    screen.fade = false;
    return screen;
}

}  // namespace UI
