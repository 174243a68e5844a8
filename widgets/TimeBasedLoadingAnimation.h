#pragma once
// A loading bar timed by the previous load: the time a load took is kept in the
// preferences under "LT", and the next start fills the bar over that time. The first
// start has nothing to go by, so it shows no bar and only measures.
#include "engine/core/Component.h"
#include "framework/SceneEvent.h"

namespace engine {
class Preferences;
}
namespace engine::ui {
class Image;
}

namespace UI {

class TimeBasedLoadingAnimation : public engine::Component {
public:
    static constexpr const char* TIME_KEY = "LT";
    static constexpr float UNREADABLE_TIME = 5;

    SceneEvent<> onStartAnimation;
    engine::ui::Image* imageToFill = nullptr;
    // The store the time is kept in; the shared preferences when not wired.
    engine::Preferences* preferences = nullptr;
    float startTime = 0;
    float savedTime = -1;
    float count = 0;

    // Wired to the end of loading: keeps the mean of this load and the last one.
    void OnSceneLoaded();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Preferences& Store() const;
    float SinceStartUp() const;
};

}  // namespace UI
