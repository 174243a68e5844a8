/*
 * Counts its own updates and shows the count each time a second has built up.
 */
#include "effects/FPSMeasure.h"

#include <string>

#include "effects/Wiring.h"
#include "engine/core/World.h"
#include "engine/ui/Label.h"

void FPSMeasure::OnEnable() {
    effects::Wired(text, "FPSMeasure", "text");
}

void FPSMeasure::Update() {
    ++frames;
    // Real time: a paused game still draws its frames.
    elapsed_ += world().clock().unscaledDeltaTime();
    if (elapsed_ < 1.0) {
        return;
    }
    // Keeps the part past the second: 1.02 leaves 0.02 for the next count.
    elapsed_ -= 1.0;
    if (text) {
        text->SetText(std::to_string(frames));
    }
    frames = 0;
}
