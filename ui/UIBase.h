#pragma once
// Screens follow the shared core state by themselves: a screen plays in when the
// state becomes its own and plays out when it moves elsewhere. Components that
// need one set-up call before the first screen shows derive from UIBaseInit.
#include <cstdint>

#include "engine/core/Component.h"
#include "framework/SceneEvent.h"
#include "framework/Variables.h"
#include "ui/UICoreState.h"

namespace engine::ui {
class UINode;
}

namespace UI {

class UIBaseInit : public engine::Component {
public:
    virtual void Init() {}
};

class UIBase : public UIBaseInit {
public:
    enum class State : std::int32_t { Hidden = 0, Intro = 1, Showing = 2, Outro = 3 };

    static constexpr const char* FUNC_SHOW = "Show";
    static constexpr const char* FUNC_HIDE = "Hide";

    State state = State::Hidden;
    CoreState IDState = CoreState::None;
    IntVar* coreState = nullptr;
    float timeAnimIntro = 0.5f;
    float timeAnimOutro = 0.5f;
    SceneEvent<> onIntro;
    SceneEvent<> onShow;
    SceneEvent<> onOutro;
    SceneEvent<> onHidden;
    // The screen fades in (ease-out) and out (ease-in) over the intro and outro
    // times on its own node; off for screens whose look animates otherwise.
    bool fade = true;

    UIBase();
    void Init() override;
    void SetState(const std::int32_t& newCoreState);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Intro();
    void Outro();
    void Show();
    void Hide();
    void ApplyFade();

    bool subscribed_ = false;
    double stepStart_ = 0;
};

}  // namespace UI
