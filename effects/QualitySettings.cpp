/*
 * Holds one level for the whole process and tells listeners when it changes. The state and the
 * listener list are made on first use, so callers need no set-up.
 */
#include "effects/QualitySettings.h"

#include <algorithm>
#include <string>

#include "engine/render/Renderer.h"

namespace {
struct State {
    int level = QualitySettings::DEFAULT_LEVEL;
    bool expensive = false;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

int QualitySettings::GetQualityLevel() {
    return S().level;
}

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    level = std::clamp(level, 0, MAX_LEVEL);
    // Stored before the event so that listeners can read it while they are told, and stored even
    // when the level stays the same.
    S().expensive = applyExpensiveChanges;
    // Compared after clamping: asking for 5 at level 2 raises nothing.
    if (level == S().level) {
        return;
    }
    S().level = level;
    LevelChanged().Raise(level);
}

bool QualitySettings::expensiveChangesApplied() {
    return S().expensive;
}

SubscriberList<int>& QualitySettings::LevelChanged() {
    static SubscriberList<int> list;
    return list;
}

void QualitySettings::Reset() {
    // Listeners stay subscribed and are not told.
    S() = State{};
}

int ShaderCapabilityLevel(const engine::render::Renderer& renderer) {
    const std::string name = renderer.name();
    const bool software = renderer.headless() || name.find("software") != std::string::npos;
    return software ? 20 : 45;
}
