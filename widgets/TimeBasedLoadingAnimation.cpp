#include "widgets/TimeBasedLoadingAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"

namespace UI {

engine::Preferences& TimeBasedLoadingAnimation::Store() const {
    return preferences ? *preferences : engine::Preferences::Shared();
}

float TimeBasedLoadingAnimation::SinceStartUp() const {
    return static_cast<float>(world().clock().realtimeSinceStartup());
}

void TimeBasedLoadingAnimation::Start() {
    startTime = SinceStartUp();
    if (Store().HasKey(TIME_KEY)) {
        onStartAnimation.Invoke();
        if (imageToFill) {
            imageToFill->fillAmount = 0;
        }
        savedTime = Store().GetFloat(TIME_KEY, UNREADABLE_TIME);
        // A zero (or a broken, negative) time would divide the bar away.
        if (!(savedTime > 0) || !std::isfinite(savedTime)) {
            savedTime = 1;
        }
    } else {
        SetEnabled(false);
    }
}

void TimeBasedLoadingAnimation::Update() {
    if (imageToFill) {
        imageToFill->fillAmount = std::clamp(count / savedTime, 0.0f, 1.0f);
    }
    count += world().clock().deltaTime();
}

void TimeBasedLoadingAnimation::OnSceneLoaded() {
    const float elapsed = SinceStartUp() - startTime;
    Store().SetFloat(TIME_KEY, savedTime > 0 ? (elapsed + savedTime) / 2 : elapsed);
    // Kept at once: the next start must find it even if this run never ends cleanly.
    Store().Save();
}

}  // namespace UI
