#include "ui/Splash.h"

#include "backend/Records.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"

Splash::Splash() {
    RegisterOperation("Unload", [this] { Unload(); });
}

void Splash::Start() {
    StartRoutine(Boot());
}

engine::Routine Splash::Boot() {
    // Touch each record kind once, so their schemas are built before the
    // main scene needs them.
    {
        NuvBackend::QuestionTheme theme;
        theme.Name = "Theme";
        engine::Log::Info(*theme.Name);
    }
    {
        NuvBackend::QuestionArea area;
        area.Name = "Area";
        engine::Log::Info(*area.Name);
    }
    {
        NuvBackend::NuvPlayerRank rank;
        rank.Name = "Player";
        engine::Log::Info(*rank.Name);
    }
    if (progression) {
        progression->Value(0);
    }
    co_await engine::WaitSeconds{WAIT_BEFORE_LOAD};
    subscription_ = world().OnSceneLoaded([this](engine::Scene& scene) { OnSceneLoaded(scene); });
    operation_ = world().LoadSceneAsync(sceneToLoad);
}

void Splash::Update() {
    if (operation_ && progression) {
        progression->Value(operation_->progress());
    }
}

void Splash::OnSceneLoaded(engine::Scene& scene) {
    if (scene.name() != sceneToLoad) {
        return;
    }
    if (subscription_ != 0) {
        world().RemoveSceneLoaded(subscription_);
        subscription_ = 0;
    }
    OnSceneLoad.Invoke();
    if (animator) {
        animator->SetTrigger("Hide");
    }
    Invoke("Unload", UNLOAD_DELAY);
}

void Splash::Unload() {
    world().UnloadSceneAsync(currentScene);
}

void Splash::OnDestroy() {
    if (subscription_ != 0) {
        world().RemoveSceneLoaded(subscription_);
        subscription_ = 0;
    }
}
