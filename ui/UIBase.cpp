#include "ui/UIBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UINode.h"

namespace UI {

UIBase::UIBase() {
    RegisterOperation(FUNC_SHOW, [this] { Show(); });
    RegisterOperation(FUNC_HIDE, [this] { Hide(); });
}

void UIBase::Init() {
    if (coreState && !subscribed_) {
        coreState->ValueChange += Delegate<std::int32_t>::Bind<&UIBase::SetState>(this);
        subscribed_ = true;
    }
}

void UIBase::OnDestroy() {
    if (coreState && subscribed_) {
        coreState->ValueChange -= Delegate<std::int32_t>::Bind<&UIBase::SetState>(this);
        subscribed_ = false;
    }
}

void UIBase::SetState(const std::int32_t& newCoreState) {
    if (newCoreState == ToInt(IDState)) {
        if (state == State::Hidden) {
            Intro();
        } else if (state == State::Outro) {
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
    const double fadedIn = stepStart_;
    // An intro that interrupts an outro starts from the opacity it had reached.
    stepStart_ = world().clock().time();
    if (state == State::Outro && fade && timeAnimIntro > 0 && timeAnimOutro > 0) {
        const float outDone =
            std::clamp(static_cast<float>((stepStart_ - fadedIn) / timeAnimOutro), 0.0f, 1.0f);
        const float alpha = 1 - outDone * outDone;
        // Solve the ease-out curve for the same opacity and start from there.
        const float t = 1 - std::sqrt(std::max(0.0f, 1 - alpha));
        stepStart_ -= t * timeAnimIntro;
    }
    if (auto* node = gameObject().GetComponent<engine::ui::UINode>()) {
        node->SetAsLastSibling();
    }
    gameObject().SetSiblingIndex(gameObject().parent() ? gameObject().parent()->children().size()
                                                       : 0);
    state = State::Intro;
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
    state = State::Outro;
    stepStart_ = world().clock().time();
    onOutro.Invoke();
    Invoke(FUNC_HIDE, timeAnimOutro);
}

void UIBase::Hide() {
    state = State::Hidden;
    onHidden.Invoke();
    gameObject().SetActive(false);
}

void UIBase::Update() {
    ApplyFade();
}

void UIBase::ApplyFade() {
    if (!fade) {
        return;
    }
    auto* node = gameObject().GetComponent<engine::ui::UINode>();
    if (!node) {
        return;
    }
    const double elapsed = world().clock().time() - stepStart_;
    float alpha = 1;
    if (state == State::Intro && timeAnimIntro > 0) {
        const float t = std::clamp(static_cast<float>(elapsed / timeAnimIntro), 0.0f, 1.0f);
        alpha = 1 - (1 - t) * (1 - t);  // ease-out
    } else if (state == State::Outro && timeAnimOutro > 0) {
        const float t = std::clamp(static_cast<float>(elapsed / timeAnimOutro), 0.0f, 1.0f);
        alpha = 1 - t * t;  // ease-in
    }
    node->groupAlpha = alpha;
}

}  // namespace UI
