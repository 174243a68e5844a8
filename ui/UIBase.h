#pragma once
// Screens follow the shared core state by themselves: a screen plays in when the
// state becomes its own and plays out when it moves elsewhere. Components that
// need one set-up call before the first screen shows derive from UIBaseInit.
#include <cstdint>

#include "engine/core/Component.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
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
    // The screen fades on its own node: out (ease-in) within the first half of the
    // outro time, in (ease-out) over the second half of the intro time. A change of
    // screens starts both at once, so the outgoing screen is gone before the incoming
    // one shows and two screens are never legible together. With no other screen of
    // the same core state on view (the first screen), the fade-in starts at once. Off for screens
    // whose look animates otherwise.
    bool fade = true;
    // Off: a hidden screen stays active at opacity 0 (neither drawn nor hit), for a
    // page whose components must keep running while it is away (the quiz).
    bool deactivateWhenHidden = true;

    // A page outside the state machine that a screen's intro waits for like an
    // outgoing screen while it shows (the boot splash, fading out over the game).
    static void AddCoveringPage(const engine::ui::UINode& page);
    static void RemoveCoveringPage(const engine::ui::UINode& page);

    // The screen's opacity `elapsed` seconds into its intro or outro.
    static float IntroAlpha(double elapsed, float duration);
    static float OutroAlpha(double elapsed, float duration);
    // The opacity it shows now.
    float currentAlpha() const;

    UIBase();
    ~UIBase() override;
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
    // Moves the start of the step just begun so that its curve goes on from `alpha`.
    void ContinueFrom(float alpha);
    // Another screen of the same core state shows something now.
    bool OtherScreenOnView() const;

    Subscriptions stateSubscription_;
    double stepStart_ = 0;
};

}  // namespace UI
