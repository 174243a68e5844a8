#pragma once
// Shows or hides a look through its animation state machine's bool "Show". A request
// made before the state machine runs (its object just switched on) is tried again
// every two frames while the object stays active, and dropped once it goes inactive.
#include <memory>

#include "engine/core/Component.h"
#include "framework/FrameSkipper.h"

namespace engine::anim {
class Animator;
}

namespace UI {

class UIAnimatorControl : public engine::Component {
public:
    static constexpr std::uint64_t RETRY_FRAMES = 2;

    engine::anim::Animator* animator = nullptr;

    void Show(bool show);
    // A request waits for the state machine to run.
    bool pending() const { return retry_ != nullptr; }

protected:
    void OnDestroy() override;

private:
    void Apply();

    bool show_ = false;
    int showId_ = -1;
    // Only the latest request is retried: an older one must not land after it.
    std::shared_ptr<FrameSkipper::Iten> retry_;
};

}  // namespace UI
