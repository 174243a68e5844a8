#pragma once
// Plays the state named by a StringVar on an animation state machine, one frame after
// it is asked, so a machine that is being switched on has settled. A machine that is
// still inactive is asked again each frame, up to five times for the same name.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "widgets/WidgetWiring.h"

namespace engine::anim {
class Animator;
}

namespace UI {

class StringVarToAnimatorPlay : public engine::Component {
public:
    static constexpr std::int32_t MAX_TRIES = 5;

    StringVar* animationToPlay = nullptr;
    engine::anim::Animator* animator = nullptr;
    std::string onEnableAnimation;
    std::string lastAnim;
    std::int32_t tries = 0;

    void DelayPlay(const std::string& name);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void PlayLater(const std::string& name);
    Lifetime lifetime_;
    Subscriptions subscriptions_;
};

}  // namespace UI
