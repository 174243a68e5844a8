/*
 * Bools go straight to the animator, while SetTrigger may call itself again through FrameSkipper;
 * each pending handle sits in retries_ until its callback runs or OnDestroy cancels it.
 */
#include "effects/AnimatorExt.h"

#include <algorithm>
#include <memory>

#include "effects/Wiring.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

void AnimatorExt::SetBoolToTrue(const std::string& name) {
    if (animator) {
        animator->SetBool(name, true);
    }
}

void AnimatorExt::SetBoolToFalse(const std::string& name) {
    if (animator) {
        animator->SetBool(name, false);
    }
}

void AnimatorExt::SetTrigger(int id) {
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
    // The callback must remove its own handle, which exists only once Skip has returned, so it
    // reads it from this shared slot. The slot is weak so that the callback does not keep its own
    // item alive.
    auto self = std::make_shared<std::weak_ptr<FrameSkipper::Iten>>();
    auto retry = FrameSkipper::Skip(
        [this, id, self] {
            std::erase(retries_, self->lock());
            SetTrigger(id);
        },
        1);
    *self = retry;
    retries_.push_back(std::move(retry));
}

void AnimatorExt::OnEnable() {
    effects::Wired(animator, "AnimatorExt", "animator");
}

void AnimatorExt::OnDestroy() {
    // The callbacks capture this, so none may run once the component is gone.
    for (const auto& retry : retries_) {
        FrameSkipper::Cancel(retry);
    }
    retries_.clear();
}
