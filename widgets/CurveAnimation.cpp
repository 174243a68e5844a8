#include "widgets/CurveAnimation.h"

#include "engine/core/World.h"

namespace UI {

void CurveAnimation::Play() {
    currentCurve = curveObj ? curveObj->Value() : curve;
    isPlaying_ = true;
    time = 0;
}

void CurveAnimation::Update() {
    if (!isPlaying_) {
        return;
    }
    evaluation = currentCurve.Evaluate(time);
    // Strictly past the end, so the last key's own value is always shown once.
    if (time > currentCurve.Duration()) {
        isPlaying_ = false;
        if (OnComplete) {
            OnComplete(evaluation);
        }
        OnCompleteEvent.Invoke();
        return;
    }
    time += world().clock().deltaTime();
}

void CurveAnimation::LateUpdate() {
    if (isPlaying_) {
        Apply(evaluation);
    }
}

}  // namespace UI
