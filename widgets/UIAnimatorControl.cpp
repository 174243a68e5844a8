/*
 * Show stores the wanted state and Apply delivers it, or queues itself again while the animator is
 * active but not running. At most one retry is queued at a time.
 */
#include "widgets/UIAnimatorControl.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace UI {

void UIAnimatorControl::Show(bool show) {
    show_ = show;
    if (retry_) {
        FrameSkipper::Cancel(retry_);
        retry_.reset();
    }
    Apply();
}

void UIAnimatorControl::Apply() {
    if (!animator) {
        return;
    }
    if (animator->isRunning()) {
        if (showId_ == -1) {
            showId_ = engine::anim::Animator::StringToHash("Show");
        }
        animator->SetBool(showId_, show_);
        return;
    }
    if (!animator->gameObject().activeInHierarchy()) {
        return;  // dropped: an inactive look shows nothing to switch
    }
    retry_ = FrameSkipper::Skip(
        [this] {
            // Cleared before Apply, which may store a new retry here; clearing afterwards would
            // lose its handle.
            retry_.reset();
            Apply();
        },
        RETRY_FRAMES);
}

// The queued call holds a bare this, so it must not outlive the component.
void UIAnimatorControl::OnDestroy() {
    if (retry_) {
        FrameSkipper::Cancel(retry_);
        retry_.reset();
    }
}

}  // namespace UI
