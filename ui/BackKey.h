#pragma once
// The way back from a screen: Escape, and on the screens built with AddBack a back
// button at the top left, both doing the same. Going back raises onBack and, when a
// state is given, moves the state machine there. The key acts while its screen comes
// in or shows and no pop-up has it, and never on the screen a press has just led to,
// so one press never goes back twice.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "framework/SceneEvent.h"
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

class BackKey : public engine::Component {
public:
    UIBase* screen = nullptr;
    const UIPopUp* popup = nullptr;  // optional: a message on view takes the key
    SceneEvent<> onBack;
    // Optional: the state going back leads to (a screen may change it as it comes in).
    IntVar* coreState = nullptr;
    CoreState target = CoreState::Status;

    // What the key and the back button do.
    void GoBack();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static constexpr std::uint64_t NOT_ON_VIEW = std::numeric_limits<std::uint64_t>::max();
    bool ScreenOnView() const;
    void NoticeScreen();

    bool popUpWasOnView_ = false;
    // The frame in which the screen was first seen coming in or showing.
    std::uint64_t onViewSince_ = NOT_ON_VIEW;
};

struct BackParts {
    engine::ui::Button* button = nullptr;
    BackKey* key = nullptr;
};
// The back button named "Back" on `page` and the back key, leading to `target`.
BackParts AddBack(engine::SceneObject& page, UIBase& screen, IntVar& coreState, CoreState target,
                  const std::string& text);

}  // namespace UI
