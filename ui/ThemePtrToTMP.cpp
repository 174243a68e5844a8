/*
 * Writes a theme's name into a label once on enable, then again through a subscription held until
 * disable.
 */
#include "ui/ThemePtrToTMP.h"

#include <exception>

#include "engine/ui/Label.h"
#include "quiz/QuestionThemes.h"

namespace UI {

void ThemePtrToTMP::OnEnable() {
    if (!pointer) {
        Show(0);
        return;
    }
    Show(pointer->Value());
    subscriptions_.Add(pointer->ValueSet,
                       DelegateGeneric<std::intptr_t>::Bind<&ThemePtrToTMP::Show>(this));
}

void ThemePtrToTMP::OnDisable() {
    // Without this, each new enable would add another subscription.
    subscriptions_.Clear();
}

void ThemePtrToTMP::Show(const std::intptr_t& handle) {
    if (!label) {
        return;
    }
    std::string name;
    // The handle is only tested for zero; the theme itself is read through the pointer.
    if (handle != 0 && pointer) {
        try {
            if (auto theme = pointer->Get<QuestionThemes::Theme>(); theme && theme->name) {
                name = *theme->name;
            }
        } catch (const std::exception&) {
            // Not a theme entry: shown as no theme rather than trusted.
        }
    }
    // A theme with an empty name also gets the dash: prefix "Best: " gives "Best: -".
    label->SetText(prefix + (name.empty() ? std::string(NO_THEME) : name));
}

}  // namespace UI
