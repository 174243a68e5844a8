#pragma once
// The way back from a screen: a back button at the top left and the back key
// (Escape), both leading to the same state. The key acts only while its screen
// shows and no pop-up is up, so one press never goes back twice.
#include <string>

#include "engine/core/Component.h"
#include "framework/Variables.h"
#include "ui/UICoreState.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
}

namespace UI {

class UIBase;
class UIPopUp;

// Leads back to one state of the state machine (the rankings' screens); the
// journey's screens raise an event instead (ui/BackKey).
class BackToState : public engine::Component {
public:
    UIBase* screen = nullptr;
    IntVar* coreState = nullptr;
    CoreState target = CoreState::Status;
    // The message pop-up, when it can show over this screen.
    const UIPopUp* popup = nullptr;

    void GoBack();

protected:
    void Update() override;
};

struct BackParts {
    engine::ui::Button* button = nullptr;
    BackToState* key = nullptr;
};
// The back button named "Back" on `page` and the back key, leading to `target`.
BackParts AddBack(engine::SceneObject& page, UIBase& screen, IntVar& coreState, CoreState target,
                  const std::string& text);

}  // namespace UI
