/*
 * Plays the animator state named by a string variable, one skipped frame after the request.
 * DelayPlay queues PlayLater, which queues the same name again while the animator is inactive, and
 * the pair share lastAnim and tries to bound that loop.
 */
#include "widgets/StringVarToAnimatorPlay.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "framework/FrameSkipper.h"

namespace UI {

using StringDelegate = DelegateGeneric<std::string>;

void StringVarToAnimatorPlay::OnEnable() {
    RequireWire(animator, "StringVarToAnimatorPlay", "animator", *this);
    if (!RequireWire(animationToPlay, "StringVarToAnimatorPlay", "animationToPlay", *this)) {
        return;
    }
    if (!onEnableAnimation.empty()) {
        // Assigned before the subscription below, so this assignment does not queue the name a
        // second time through it.
        animationToPlay->Value(onEnableAnimation);
        DelayPlay(onEnableAnimation);
    }
    subscriptions_.Add(animationToPlay->ValueSet,
                       StringDelegate::Bind<&StringVarToAnimatorPlay::DelayPlay>(this));
}

void StringVarToAnimatorPlay::OnDisable() {
    subscriptions_.Clear();
}

void StringVarToAnimatorPlay::DelayPlay(const std::string& name) {
    if (name.empty()) {
        return;
    }
    // The counter rises just for a repeated name; past the limit the request is dropped and the
    // state cleared, so a later request starts afresh.
    if (name == lastAnim && ++tries > MAX_TRIES) {
        lastAnim.clear();
        tries = 0;
        return;
    }
    lastAnim = name;
    FrameSkipper::Skip(
        [this, name, alive = lifetime_.Watch()] {
            if (!alive.expired()) {
                PlayLater(name);
            }
        },
        1);
}

void StringVarToAnimatorPlay::PlayLater(const std::string& name) {
    if (!animator) {
        return;
    }
    if (!animator->isActiveAndEnabled()) {
        DelayPlay(name);
        return;
    }
    if (!animator->HasState(0, name)) {
        engine::Log::Warning("No state " + name + " in object " + animator->gameObject().name());
        return;
    }
    // Cleared before playing, so asking for the same name again is not counted as a retry.
    tries = 0;
    lastAnim.clear();
    animator->Play(name);
}

}  // namespace UI
