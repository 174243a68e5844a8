/*
 * Shows the current choice by switching the culling masks of two cameras, and follows the shared
 * selection variable only while enabled.
 */
#include "ui/UIAvatarSelector.h"

#include "engine/render/World2D.h"

namespace UI {

namespace {
using SelectionDelegate = DelegateGeneric<std::int32_t>;
}

void UIAvatarSelector::OnEnable() {
    if (!avatarSelection) {
        return;
    }
    // Applied directly first, because the value may have changed while nothing was subscribed.
    ApplySelection(avatarSelection->Value());
    subscriptions_.Add(avatarSelection->ValueSet,
                       SelectionDelegate::Bind<&UIAvatarSelector::ApplySelection>(this));
}

void UIAvatarSelector::OnDisable() {
    subscriptions_.Clear();
}

void UIAvatarSelector::ApplySelection(const std::int32_t& selection) {
    const bool man = selection == 2;
    if (cameraLeft) {
        cameraLeft->cullingMask = man ? normalLeft : avatarLeft;
    }
    if (cameraRight) {
        cameraRight->cullingMask = man ? avatarRight : normalRight;
    }
}

void UIAvatarSelector::SelectAvatar(std::int32_t index) {
    if (avatarSelection) {
        // Stored before onSubmit runs, so its listeners find the new choice.
        avatarSelection->Value(index);
    }
    onSubmit.Invoke();
}

}  // namespace UI
