/*
 * Moves a screen through hidden, intro, showing and outro as a shared integer changes, and works
 * its opacity out from the clock. SetState picks the step; Intro and Outro stamp a start time and
 * schedule Show or Hide by name, and ApplyFade writes the resulting opacity to the node. Two
 * static lists, of subscribed screens and of covering pages, tell an intro whether something is
 * still on view. Both hold raw pointers, so an entry has to leave its list before its object is
 * destroyed.
 */
#include "ui/UIBase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UINode.h"

namespace UI {

namespace {
// Every screen that follows a core state, to know whether a change has an outgoing
// screen to wait for.
std::vector<const UIBase*>& Screens() {
    static std::vector<const UIBase*> screens;
    return screens;
}
std::vector<const engine::ui::UINode*>& CoveringPages() {
    static std::vector<const engine::ui::UINode*> pages;
    return pages;
}
}  // namespace

void UIBase::AddCoveringPage(const engine::ui::UINode& page) {
    CoveringPages().push_back(&page);
}

void UIBase::RemoveCoveringPage(const engine::ui::UINode& page) {
    std::erase(CoveringPages(), &page);
}

// Intro and Outro schedule these two by name, and SetState cancels them by the same constants.
UIBase::UIBase() {
    RegisterOperation(FUNC_SHOW, [this] { Show(); });
    RegisterOperation(FUNC_HIDE, [this] { Hide(); });
}

UIBase::~UIBase() {
    // Covers a screen destroyed without OnDestroy; erasing an absent pointer does nothing.
    std::erase(Screens(), this);
}

void UIBase::Init() {
    // Once, and for good: a hidden screen still hears the state that shows it.
    if (coreState && stateSubscription_.Empty()) {
        stateSubscription_.Add(coreState->ValueChange,
                               Delegate<std::int32_t>::Bind<&UIBase::SetState>(this));
        Screens().push_back(this);
    }
}

void UIBase::OnDestroy() {
    if (!stateSubscription_.Empty()) {
        stateSubscription_.Clear();
        std::erase(Screens(), this);
    }
}

bool UIBase::OtherScreenOnView() const {
    for (const UIBase* other : Screens()) {
        // Active is not enough: with the default 0.5 s outro a screen reaches opacity 0 after 0.25
        // s but is not hidden until 0.5 s.
        if (other != this && other->coreState == coreState && other->fade &&
            other->gameObject().activeInHierarchy() && other->currentAlpha() > 0) {
            return true;
        }
    }
    for (const auto* page : CoveringPages()) {
        if (page->visible()) {
            return true;
        }
    }
    return false;
}

void UIBase::SetState(const std::int32_t& newCoreState) {
    if (newCoreState == ToInt(IDState)) {
        if (state == State::Hidden) {
            Intro();
        } else if (state == State::Outro) {
            // A Hide left pending would fire during the new intro and hide the screen again. State
            // stays Outro here because Intro reads it.
            CancelInvoke(FUNC_HIDE);
            Intro();
        }
        return;
    }
    if (state == State::Showing) {
        Outro();
    } else if (state == State::Intro) {
        CancelInvoke(FUNC_SHOW);
        Outro();
    }
}

void UIBase::Intro() {
    // An intro that interrupts an outro goes on from the opacity the outro reached.
    const float from = state == State::Outro ? currentAlpha() : 0.0f;
    // The opacity above depends on state and stepStart_, so it is read before either changes.
    stepStart_ = world().clock().time();
    state = State::Intro;
    if (from == 0 && !OtherScreenOnView()) {
        // Nothing to wait for: the fade-in starts now.
        stepStart_ -= 0.5 * timeAnimIntro;
    }
    ContinueFrom(from);
    if (auto* node = gameObject().GetComponent<engine::ui::UINode>()) {
        node->SetAsLastSibling();
    }
    gameObject().SetSiblingIndex(gameObject().parent() ? gameObject().parent()->children().size()
                                                       : 0);
    gameObject().SetActive(true);
    ApplyFade();
    onIntro.Invoke();
    Invoke(FUNC_SHOW, timeAnimIntro);
}

void UIBase::Show() {
    state = State::Showing;
    ApplyFade();
    onShow.Invoke();
}

void UIBase::Outro() {
    // An outro that interrupts an intro starts from the opacity the intro reached.
    const float from = state == State::Intro ? currentAlpha() : 1.0f;
    stepStart_ = world().clock().time();
    state = State::Outro;
    ContinueFrom(from);
    ApplyFade();
    onOutro.Invoke();
    Invoke(FUNC_HIDE, timeAnimOutro);
}

void UIBase::Hide() {
    state = State::Hidden;
    onHidden.Invoke();
    if (deactivateWhenHidden) {
        gameObject().SetActive(false);
    } else {
        ApplyFade();
    }
}

void UIBase::Update() {
    ApplyFade();
}

// The first half clamps to 0. With duration 0.5 and elapsed 0.375, t is 0.5 and the opacity 0.75.
float UIBase::IntroAlpha(double elapsed, float duration) {
    if (duration <= 0) {
        return 1;
    }
    const double half = duration / 2.0;
    const float t = std::clamp(static_cast<float>((elapsed - half) / half), 0.0f, 1.0f);
    return 1 - (1 - t) * (1 - t);  // ease-out
}

float UIBase::OutroAlpha(double elapsed, float duration) {
    if (duration <= 0) {
        return 0;
    }
    const float t = std::clamp(static_cast<float>(elapsed / (duration / 2.0)), 0.0f, 1.0f);
    return 1 - t * t;  // ease-in
}

float UIBase::currentAlpha() const {
    const double elapsed = world().clock().time() - stepStart_;
    switch (state) {
        case State::Intro:
            return IntroAlpha(elapsed, timeAnimIntro);
        case State::Outro:
            return OutroAlpha(elapsed, timeAnimOutro);
        case State::Showing:
            return 1;
        case State::Hidden:
            return 0;
    }
    return 1;
}

// Inverts the two curves. An intro resumed at 0.75 gives t = 0.5 and moves the start back 0.375 s,
// where IntroAlpha returns 0.75 again; an outro from 0.75 moves it back 0.125 s. The scheduled
// Show or Hide is not moved.
void UIBase::ContinueFrom(float alpha) {
    if (state == State::Intro && timeAnimIntro > 0 && alpha > 0) {
        // Solve the ease-out half for the opacity reached.
        const float t = 1 - std::sqrt(std::max(0.0f, 1 - alpha));
        stepStart_ -= (0.5 + 0.5 * t) * timeAnimIntro;
    } else if (state == State::Outro && timeAnimOutro > 0 && alpha < 1) {
        // Solve the ease-in half for the opacity reached.
        const float t = std::sqrt(std::max(0.0f, 1 - alpha));
        stepStart_ -= 0.5 * t * timeAnimOutro;
    }
}

void UIBase::ApplyFade() {
    if (!fade) {
        return;
    }
    if (auto* node = gameObject().GetComponent<engine::ui::UINode>()) {
        node->groupAlpha = currentAlpha();
    }
}

}  // namespace UI
