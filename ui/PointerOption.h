#pragma once
// The marker over the spot being furnished: it comes in on the spot when the target
// is set and goes away a moment after the target is cleared.
#include "engine/core/Component.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

namespace UI {

class PointerOption : public engine::Component {
public:
    static constexpr const char* FUNC_HIDE = "Hide";

    TransformVar* target = nullptr;
    float hiddenAnimationTime = 0.3f;
    SceneEvent<> onIntro, onOutro, onHidden;

    void Hide();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnTarget(engine::anim::Animatable* spot);
    Subscriptions subs_;
};

}  // namespace UI
