#include "ui/BackNavigation.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/ScreenKit.h"
#include "ui/UIBase.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UIPopUp.h"

namespace UI {

void BackKey::GoBack() {
    if (coreState) {
        *coreState = ToInt(target);
    }
}

void BackKey::Update() {
    if (!screen || screen->state != UIBase::State::Showing || UIChoicePopUp::showing ||
        (popup && popup->showing)) {
        return;
    }
    if (engine::ui::Input::GetBackKeyDown()) {
        GoBack();
    }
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
