#include "ui/BackKey.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "framework/RequiredWires.h"
#include "ui/ScreenKit.h"
#include "ui/UIBase.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UIPopUp.h"

namespace UI {

void BackKey::GoBack() {
    if (coreState) {
        *coreState = ToInt(target);
    }
    onBack.Invoke();
}

bool BackKey::ScreenOnView() const {
    return screen &&
           (screen->state == UIBase::State::Intro || screen->state == UIBase::State::Showing);
}

void BackKey::NoticeScreen() {
    if (!ScreenOnView()) {
        onViewSince_ = NOT_ON_VIEW;
    } else if (onViewSince_ == NOT_ON_VIEW) {
        onViewSince_ = world().clock().frameCount();
    }
}

void BackKey::OnEnable() {
    RequireWires("BackKey", {{"screen", screen}});
    // A screen's page comes on as the screen comes in, perhaps on the press that led here.
    onViewSince_ = NOT_ON_VIEW;
    NoticeScreen();
}

void BackKey::OnDisable() {
    onViewSince_ = NOT_ON_VIEW;
    popUpWasOnView_ = false;
}

void BackKey::LateUpdate() {
    // A pop-up on view at the end of the last frame had the key in this one, even if
    // it has closed on it by now.
    const bool popUpOnView = UIChoicePopUp::showing || (popup && popup->showing);
    const bool popUpHadKey = popUpOnView || popUpWasOnView_;
    popUpWasOnView_ = popUpOnView;
    NoticeScreen();
    // A screen that came in during this frame came in on this frame's press, if any.
    const bool cameInNow = onViewSince_ == world().clock().frameCount();
    if (popUpHadKey || onViewSince_ == NOT_ON_VIEW || cameInNow ||
        !engine::ui::Input::GetBackKeyDown()) {
        return;
    }
    GoBack();
}

BackParts AddBack(engine::SceneObject& page, UIBase& screen, IntVar& coreState, CoreState target,
                  const std::string& text) {
    using namespace Kit;
    BackParts parts;
    // A quiet button: the page's own action stays the one that stands out.
    ButtonParts back = PrimaryButton(page, "Back", MARGIN, text, MARGIN, 200);
    back.object->GetComponent<engine::ui::UINode>()->Place(MARGIN, MARGIN, 200, 88);
    back.label->node()->Place(16, 0, 168, 88);
    back.button->normalColor = SURFACE;
    back.button->pressedColor = BORDER;
    back.button->Refresh();
    back.label->color = PRIMARY;
    back.label->fontSize = 28;
    auto& key = page.AddComponent<BackKey>();
    key.screen = &screen;
    key.coreState = &coreState;
    key.target = target;
    BackKey* k = &key;
    back.button->onClick.AddListener([k] { k->GoBack(); });
    parts.button = back.button;
    parts.key = &key;
    return parts;
}

}  // namespace UI
