#pragma once
// Sets an animation trigger as soon as the animator can take it: at once while it
// runs, a frame later (and again) while its object is active but it is not yet
// running, and not at all once its object is inactive (the animator then starts
// from its entry state when the object comes back).
#include <memory>
#include <string>

#include "framework/FrameSkipper.h"

namespace engine::anim {
class Animator;
}

namespace UI {

class TriggerRelay {
public:
    engine::anim::Animator* animator = nullptr;

    ~TriggerRelay();
    void SetTrigger(int id);

private:
    std::shared_ptr<FrameSkipper::Iten> pending_;
};

}  // namespace UI
