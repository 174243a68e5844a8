/*
 * Copies the current area's name and colours into shared variables, once on enabling and again
 * whenever the area variable is set, until disabling drops the subscription.
 */
#include "gamedata/AreaTheme.h"

namespace GameData {

namespace {
using AreaDelegate = DelegateGeneric<std::shared_ptr<Area>>;
}

void AreaTheme::OnEnable() {
    if (!areaVar) {
        return;
    }
    // An area set before enabling raises no further event, so it is applied here.
    if (areaVar->Value()) {
        Apply(areaVar->Value());
    }
    subscriptions_.Add(areaVar->ValueSet, AreaDelegate::Bind<&AreaTheme::Apply>(this));
}

void AreaTheme::OnDisable() {
    subscriptions_.Clear();
}

void AreaTheme::Apply(const std::shared_ptr<Area>& area) {
    if (!area) {
        return;
    }
    if (areaName) {
        areaName->Value(area->name);
    }
    if (areaPrimaryColor) {
        areaPrimaryColor->Value(area->primaryColor);
    }
    if (areaSecondaryColor) {
        areaSecondaryColor->Value(area->secondaryColor);
    }
    // Raised last, so listeners already find the new name and colours.
    if (onNewTheme) {
        onNewTheme->Rise();
    }
}

}  // namespace GameData
