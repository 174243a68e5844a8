/*
 * Moves an opacity between 0 and 1 and copies it to the graphic; SetActive only sets the
 * direction, and Update does the moving until an end is reached.
 */
#include "widgets/AlphaActive.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

namespace UI {

void AlphaActive::SetActive(bool show) {
    scale = show ? 1.0f : -1.0f;
    // Even a fade out needs an active object, or Update would not run.
    if (!gameObject().activeSelf()) {
        gameObject().SetActive(true);
    }
    SetEnabled(true);
}

void AlphaActive::ShowImd() {
    val = 1;
    SetEnabled(false);
    gameObject().SetActive(true);
    // With the fade switched off nothing else would put the opacity back.
    ApplyOpacity();
}

void AlphaActive::HideImd() {
    val = 0;
    gameObject().SetActive(false);
    ApplyOpacity();
}

void AlphaActive::Update() {
    // At the default 0.25 per second a full fade takes 4 seconds.
    val += world().clock().deltaTime() * time * scale;
    if (val > 1) {
        val = 1;
        SetEnabled(false);
    } else if (val < 0) {
        val = 0;
        gameObject().SetActive(false);
    }
    ApplyOpacity();
}

void AlphaActive::ApplyOpacity() {
    if (graphic) {
        graphic->color = graphic->color.WithAlpha(val);
    }
}

}  // namespace UI
