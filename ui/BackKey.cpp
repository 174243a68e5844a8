#include "ui/BackKey.h"

#include "engine/ui/Input.h"
#include "ui/UIBase.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UIPopUp.h"

namespace UI {

void BackKey::LateUpdate() {
    // A pop-up on view at the end of the last frame had the key in this one, even if
    // it has closed on it by now.
    const bool popUpOnView = UIChoicePopUp::showing || (popup && popup->showing);
    const bool popUpHadKey = popUpOnView || popUpWasOnView_;
    popUpWasOnView_ = popUpOnView;
    if (popUpHadKey || !screen || screen->state != UIBase::State::Showing ||
        !engine::ui::Input::GetBackKeyDown()) {
        return;
    }
    onBack.Invoke();
}

}  // namespace UI
