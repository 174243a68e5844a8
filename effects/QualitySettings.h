#pragma once
// The game's quality level, 0 (lowest) to MAX_LEVEL, read by what can draw less on weak
// devices; and the device's shader capability as this renderer sees it.
#include "framework/SubscriberList.h"

namespace engine::render {
class Renderer;
}

class QualitySettings {
public:
    static constexpr int MAX_LEVEL = 2;
    static constexpr int DEFAULT_LEVEL = 2;

    static int GetQualityLevel();
    // Expensive changes (rebuilt targets, reloaded pictures) are for the listeners to
    // make when `applyExpensiveChanges` says so.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool expensiveChangesApplied();
    // Raised with the new level on every change.
    static SubscriberList<int>& LevelChanged();
    // Back to the default level (tests).
    static void Reset();
};

// A capability level in the style of shader models: 45 for a hardware renderer, 20 for
// a software one (the headless surface included), which has no blending shortcuts and
// draws every pixel on the processor.
int ShaderCapabilityLevel(const engine::render::Renderer& renderer);
