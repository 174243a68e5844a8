#pragma once
// Animator parameters set from wired events. A trigger for a state machine that is not
// running yet (its object still being switched on) is tried again a frame later, for as
// long as the object stays active.
#include <memory>
#include <string>
#include <vector>

#include "effects/Wiring.h"
#include "engine/core/Component.h"
#include "framework/FrameSkipper.h"

namespace engine::anim {
class Animator;
}

class AnimatorExt : public engine::Component {
public:
    engine::anim::Animator* animator = nullptr;

    void SetBoolToTrue(const std::string& name);
    void SetBoolToFalse(const std::string& name);
    // `id` from Animator::StringToHash.
    void SetTrigger(int id);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    // Retries waiting for their frame; cancelled with this component.
    std::vector<std::shared_ptr<FrameSkipper::Iten>> retries_;
};
