#pragma once
// The back key on a screen: while the screen is on view and no pop-up has the key,
// Escape does what the screen's back button does.
#include "engine/core/Component.h"
#include "framework/SceneEvent.h"

namespace UI {

class UIBase;
class UIPopUp;

class BackKey : public engine::Component {
public:
    UIBase* screen = nullptr;
    UIPopUp* popup = nullptr;  // optional: a message on view takes the key
    SceneEvent<> onBack;

protected:
    void LateUpdate() override;

private:
    bool popUpWasOnView_ = false;
};

}  // namespace UI
