#pragma once
// The boot scene's splash: a loading animation while the main scene loads
// additively in the background, the load progress published, and the boot scene
// unloaded five seconds after the main scene is up. The main scene becomes the
// active scene when it has loaded, so what it makes later does not go with the boot
// scene.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class UINode;
}

class Splash : public engine::Component {
public:
    static constexpr float WAIT_BEFORE_LOAD = 2.0f;
    static constexpr float UNLOAD_DELAY = 5.0f;
    // The splash is gone within half a screen's intro, before the first screen shows.
    static constexpr float FADE_OUT = 0.25f;

    // Seconds the splash shows before the load starts (automated runs use 0).
    float waitBeforeLoad = WAIT_BEFORE_LOAD;

    engine::anim::Animator* animator = nullptr;
    // The page the splash shows; screens coming in wait for it to fade.
    engine::ui::UINode* page = nullptr;
    std::string sceneToLoad;
    std::string currentScene;
    FloatVar* progression = nullptr;
    SceneEvent<> OnSceneLoad;

    Splash();
    void OnSceneLoaded(engine::Scene& scene);
    void Unload();
    bool loading() const { return operation_ != nullptr; }

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine Boot();
    std::shared_ptr<engine::AsyncOperation> operation_;
    std::uint64_t subscription_ = 0;
};

namespace UI {
class Strings;
}
namespace engine::ui {
class Image;
}

// A bar that fills with a 0-to-1 variable.
class ProgressFill : public engine::Component {
public:
    FloatVar* progress = nullptr;
    engine::ui::Image* fill = nullptr;
    void OnProgress(const float& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

struct SplashScreen {
    engine::SceneObject* root = nullptr;
    Splash* splash = nullptr;
    engine::ui::Image* bar = nullptr;
};
// The splash on its own canvas above the main scene's (so it covers the screens
// while they load), fading out on "Hide"; its object is named "Splash" and its
// visible page "Splash/Page".
SplashScreen BuildSplash(engine::Scene& boot, const UI::Strings& strings, FloatVar& progress,
                         const std::string& sceneToLoad, const std::string& currentScene,
                         float waitBeforeLoad = Splash::WAIT_BEFORE_LOAD);
