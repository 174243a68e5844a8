#pragma once
// A designer-made curve played over time. The base advances the clock and evaluates
// the curve in the ordinary update; each subclass puts `evaluation` on its target
// after the ordinary updates (Apply), and sets OnComplete to the same operation
// where the target must also receive the very last value.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/Delegate.h"
#include "framework/SceneEvent.h"
#include "framework/Variables.h"

namespace UI {

class CurveAnimation : public engine::Component {
public:
    // The shared curve wins over the component's own when it is wired.
    AnimationCurveVar* curveObj = nullptr;
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve currentCurve;
    // Called once with the last evaluation when the curve ends.
    DelegateGeneric<float> OnComplete;
    // Raised when the curve ends, after OnComplete.
    SceneEvent<> OnCompleteEvent;
    // Seconds since Play, and the curve's value there.
    float time = 0;
    float evaluation = 0;

    bool IsPlaying() const { return isPlaying_; }
    virtual void Play();
    // Ends the run where it is: the target keeps its last value and nothing is raised.
    void Stop() { isPlaying_ = false; }

protected:
    void Update() override;
    void LateUpdate() override;
    // Puts the evaluation on the target; called after the ordinary updates while playing.
    virtual void Apply(float value) = 0;

    // OnComplete bound to this object's operation, so it can be compared and replaced.
    template <auto Method, class T>
    void CompleteWith(T* self) {
        OnComplete = DelegateGeneric<float>::Bind<Method>(self);
    }

private:
    bool isPlaying_ = false;
};

}  // namespace UI
