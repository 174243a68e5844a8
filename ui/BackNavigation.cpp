#include "ui/BackNavigation.h"

#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/ScreenKit.h"
#include "ui/UIBase.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UIPopUp.h"

namespace UI {

void BackToState::GoBack() {
    if (coreState) {
        *coreState = ToInt(target);
    }
}

void BackToState::Update() {
    // The key works from the moment a screen comes in; the screen it leads to comes
    // in within the same frame, so one press is taken once a frame.
    static std::uint64_t handledFrame = 0;
    if (!screen || UIChoicePopUp::showing || (popup && popup->showing) ||
        (screen->state != UIBase::State::Showing && screen->state != UIBase::State::Intro)) {
        return;
    }
    const std::uint64_t frame = world().clock().frameCount() + 1;
    if (frame != handledFrame && engine::ui::Input::GetBackKeyDown()) {
        handledFrame = frame;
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
    auto& key = page.AddComponent<BackToState>();
    key.screen = &screen;
    key.coreState = &coreState;
    key.target = target;
    BackToState* k = &key;
    back.button->onClick.AddListener([k] { k->GoBack(); });
    parts.button = back.button;
    parts.key = &key;
    return parts;
}

}  // namespace UI
