/*
 * Passes a trigger to a running animator, or retries it one frame later through FrameSkipper.
 */
#include "ui/TriggerRelay.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace UI {

// The waiting callback captures this, so it must not outlive the relay.
TriggerRelay::~TriggerRelay() {
    if (pending_) {
        FrameSkipper::Cancel(pending_);
    }
}

void TriggerRelay::SetTrigger(int id) {
    if (!animator) {
        return;
    }
    if (animator->isRunning()) {
        animator->SetTrigger(id);
        return;
    }
    if (!animator->gameObject().activeInHierarchy()) {
        return;
    }
    // Only the latest trigger is kept waiting.
    if (pending_) {
        FrameSkipper::Cancel(pending_);
    }
    pending_ = FrameSkipper::Skip(
        [this, id] {
            pending_.reset();
            SetTrigger(id);
        },
        1);
}

}  // namespace UI
