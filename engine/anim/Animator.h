#pragma once
// Animation state machines. A controller (shared data) lists states, parameters and
// transitions; an Animator component plays one on the Animatable of its object.
// Entering a state tweens the target from where it is (or from the state's start
// values) to the state's values over its duration, eased by its curve.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animatable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::anim {

struct AnimatorState {
    std::string name;
    float duration = 0.25f;
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    // Values the state moves to; an absent one is left alone.
    std::optional<float> alpha;
    std::optional<Vector3> position;  // local
    std::optional<Vector3> scale;
    std::optional<Color> color;
    // Values the state jumps to when entered, before moving.
    std::optional<float> alphaFrom;
    std::optional<Vector3> positionFrom;
    std::optional<Vector3> scaleFrom;
    std::optional<Color> colorFrom;
};

enum class ParameterType { Trigger, Bool, Int };

struct AnimatorCondition {
    enum class Mode { Trigger, IsTrue, IsFalse, Equals, NotEqual, Greater, Less };
    std::string parameter;
    Mode mode = Mode::Trigger;
    int threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // Taken only once the state has played to its end (conditions, if any, must hold too).
    bool hasExitTime = false;

    AnimatorTransition& WhenTrigger(std::string name);
    AnimatorTransition& WhenBool(std::string name, bool value);
    AnimatorTransition& WhenInt(std::string name, AnimatorCondition::Mode mode, int value);
    AnimatorTransition& AfterEnd();
};

class AnimatorController {
public:
    AnimatorState& AddState(std::string name, float duration = 0.25f);
    AnimatorTransition& AddTransition(std::string from, std::string to);
    void AddParameter(std::string name, ParameterType type);
    // The state entered when the Animator starts; the first state when not set.
    void SetEntryState(std::string name) { entry_ = std::move(name); }

    const AnimatorState* FindState(std::string_view name) const;
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<std::pair<std::string, ParameterType>>& parameters() const {
        return parameters_;
    }
    const AnimatorState* entry() const;

private:
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::pair<std::string, ParameterType>> parameters_;
    std::string entry_;
};

class Animator : public Component {
public:
    // The same name always gives the same identifier in a run.
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }
    // The target; by default the Animatable on this object.
    void SetTarget(Animatable* target) { target_ = target; }
    Animatable* target() const;

    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;

    // Jumps to a state and plays it from its start; an unknown name writes a warning.
    void Play(std::string_view state);
    // States live on one layer; `layer` other than 0 has none.
    bool HasState(int layer, std::string_view state) const;
    bool HasState(std::string_view state) const { return HasState(0, state); }
    // Active, enabled and with a controller: triggers set now are acted on.
    bool isRunning() const;
    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return currentState() == state; }
    // True while the current state is still moving toward its values.
    bool isAnimating() const { return state_ && stateTime_ < state_->duration; }
    float stateTime() const { return stateTime_; }

    // Evaluates transitions and moves the target by `deltaTime`; the frame calls it.
    void Step(float deltaTime);

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    void Enter(const AnimatorState& state);
    void Apply(float t);
    bool Holds(const AnimatorCondition& c) const;

    std::shared_ptr<const AnimatorController> controller_;
    Animatable* target_ = nullptr;
    const AnimatorState* state_ = nullptr;
    float stateTime_ = 0;
    bool entered_ = false;
    std::unordered_map<int, int> values_;  // bools and ints
    std::unordered_map<int, bool> triggers_;
    struct Start {
        float alpha = 1;
        Vector3 position, scale;
        Color color;
    } start_;
};

}  // namespace engine::anim
