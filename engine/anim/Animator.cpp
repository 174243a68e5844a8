/*
 * Plays a controller's states on one target. Parameter names become integer ids shared by the
 * whole process, and setting a parameter only stores a value until Step tests the transitions.
 * Step enters at most one new state, then advances it: Enter records where the target stands and
 * Apply blends from there. The current state is a pointer into the controller's list, so a
 * controller must not gain states while an Animator plays it.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine::anim {

namespace {
// An id is a position in this list, so names are only ever added; removing one would shift the ids
// callers hold.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
}  // namespace

AnimatorTransition& AnimatorTransition::WhenTrigger(std::string name) {
    conditions.push_back({std::move(name), AnimatorCondition::Mode::Trigger, 0});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenBool(std::string name, bool value) {
    conditions.push_back(
        {std::move(name),
         value ? AnimatorCondition::Mode::IsTrue : AnimatorCondition::Mode::IsFalse, 0});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenInt(std::string name, AnimatorCondition::Mode mode,
                                                int value) {
    conditions.push_back({std::move(name), mode, value});
    return *this;
}
AnimatorTransition& AnimatorTransition::AfterEnd() {
    hasExitTime = true;
    return *this;
}

// The reference points into a vector: finish setting up this state before adding another, which
// may move it.
AnimatorState& AnimatorController::AddState(std::string name, float duration) {
    AnimatorState s;
    s.name = std::move(name);
    s.duration = duration;
    states_.push_back(std::move(s));
    return states_.back();
}

// Order of adding is order of preference, because Step takes the first transition that holds. The
// reference lasts until the next add.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    transitions_.push_back({std::move(from), std::move(to), {}, false});
    return transitions_.back();
}

void AnimatorController::AddParameter(std::string name, ParameterType type) {
    parameters_.emplace_back(std::move(name), type);
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const auto& s : states_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

// An entry name that matches no state falls back to the first state; null means the controller has
// no states.
const AnimatorState* AnimatorController::entry() const {
    if (const auto* s = FindState(entry_)) {
        return s;
    }
    return states_.empty() ? nullptr : &states_.front();
}

// The first name seen gets 0, the next 1, and so on. An unknown name is added even when only a
// getter asks about it.
int Animator::StringToHash(std::string_view name) {
    auto& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    names.emplace_back(name);
    return static_cast<int>(names.size() - 1);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    // The old pointer led into the previous controller, which may just have been freed. Parameter
    // values and triggers are kept.
    state_ = nullptr;
    entered_ = false;
    if (isActiveAndEnabled() && controller_ && controller_->entry()) {
        Enter(*controller_->entry());
    }
}

// A target set by hand wins. Otherwise the components are searched on each call, skipping
// destroyed ones, and null means there is nothing to move.
Animatable* Animator::target() const {
    if (target_) {
        return target_;
    }
    for (const auto& c : gameObject().components()) {
        if (auto* a = dynamic_cast<Animatable*>(c.get()); a && !c->destroyed()) {
            return a;
        }
    }
    return nullptr;
}

void Animator::SetTrigger(int id) {
    triggers_[id] = true;
}
void Animator::ResetTrigger(int id) {
    triggers_[id] = false;
}
bool Animator::GetTrigger(std::string_view name) const {
    auto it = triggers_.find(StringToHash(name));
    return it != triggers_.end() && it->second;
}
void Animator::SetBool(int id, bool value) {
    values_[id] = value ? 1 : 0;
}
bool Animator::GetBool(std::string_view name) const {
    return GetInteger(name) != 0;
}
void Animator::SetInteger(int id, int value) {
    values_[id] = value;
}
// A parameter never set reads as 0, and so as false through GetBool.
int Animator::GetInteger(std::string_view name) const {
    auto it = values_.find(StringToHash(name));
    return it == values_.end() ? 0 : it->second;
}

bool Animator::HasState(int layer, std::string_view state) const {
    return layer == 0 && controller_ && controller_->FindState(state);
}

bool Animator::isRunning() const {
    return controller_ && isActiveAndEnabled();
}

const std::string& Animator::currentState() const {
    return state_ ? state_->name : Empty();
}

void Animator::Play(std::string_view name) {
    const AnimatorState* s = controller_ ? controller_->FindState(name) : nullptr;
    if (!s) {
        Log::Warning("No state " + std::string(name) + " in object " + gameObject().name());
        return;
    }
    Enter(*s);
}

void Animator::OnEnable() {
    // Like a fresh start: pending triggers are dropped and the entry state plays.
    triggers_.clear();
    // Bools and integers are not cleared, so they can steer transitions straight after enabling.
    state_ = nullptr;
    entered_ = false;
    if (controller_ && controller_->entry()) {
        Enter(*controller_->entry());
    }
}

// The state and its clock are set before the target is looked up, so the state machine runs on
// even without a target.
void Animator::Enter(const AnimatorState& state) {
    state_ = &state;
    stateTime_ = 0;
    entered_ = true;
    Animatable* t = target();
    if (!t) {
        return;
    }
    if (state.alphaFrom) {
        t->SetAlpha(*state.alphaFrom);
    }
    if (state.positionFrom) {
        t->SetLocalPosition(*state.positionFrom);
    }
    if (state.scaleFrom) {
        t->SetLocalScale(*state.scaleFrom);
    }
    if (state.colorFrom) {
        t->SetTint(*state.colorFrom);
    }
    // Taken after the jumps above, so the blend begins at the start values: with alphaFrom 0 and
    // alpha 1 it runs from 0, whatever the opacity was before.
    start_ = {t->alpha(), t->localPosition(), t->localScale(), t->tint()};
    // Step does not call Apply for a state of zero length, so its values must be set here.
    if (state.duration <= 0) {
        Apply(1);
    }
}

void Animator::Apply(float t) {
    Animatable* target = this->target();
    if (!target || !state_) {
        return;
    }
    // Without curve keys the blend is linear. Alpha going from 0.2 to 1 at k = 0.5 gives 0.2 + 0.8
    // * 0.5 = 0.6.
    const float k = state_->ease.keys.empty() ? t : state_->ease.Evaluate(t);
    if (state_->alpha) {
        target->SetAlpha(start_.alpha + (*state_->alpha - start_.alpha) * k);
    }
    if (state_->position) {
        target->SetLocalPosition(Vector3::Lerp(start_.position, *state_->position, k));
    }
    if (state_->scale) {
        target->SetLocalScale(Vector3::Lerp(start_.scale, *state_->scale, k));
    }
    if (state_->color) {
        const Color& a = start_.color;
        const Color& b = *state_->color;
        target->SetTint({a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k,
                         a.a + (b.a - a.a) * k});
    }
}

bool Animator::Holds(const AnimatorCondition& c) const {
    const int id = StringToHash(c.parameter);
    using M = AnimatorCondition::Mode;
    if (c.mode == M::Trigger) {
        auto it = triggers_.find(id);
        return it != triggers_.end() && it->second;
    }
    auto it = values_.find(id);
    // A missing value counts as 0, so IsFalse and Equals 0 hold before the parameter is first set.
    const int v = it == values_.end() ? 0 : it->second;
    switch (c.mode) {
        case M::IsTrue:
            return v != 0;
        case M::IsFalse:
            return v == 0;
        case M::Equals:
            return v == c.threshold;
        case M::NotEqual:
            return v != c.threshold;
        case M::Greater:
            return v > c.threshold;
        case M::Less:
            return v < c.threshold;
        case M::Trigger:
            break;
    }
    return false;
}

void Animator::Step(float deltaTime) {
    if (!controller_) {
        return;
    }
    // Enters the entry state if neither OnEnable nor SetController has done so.
    if (!entered_) {
        if (const auto* e = controller_->entry()) {
            Enter(*e);
        }
    }
    // One transition a frame, the first listed that holds.
    for (const auto& tr : controller_->transitions()) {
        if (!tr.from.empty() && (!state_ || tr.from != state_->name)) {
            continue;
        }
        // A bool stays true from frame to frame, so the state would restart at every step and
        // never reach its end. When the first condition is a trigger, the restart is allowed.
        if (tr.from.empty() && state_ && tr.to == state_->name && !tr.conditions.empty() &&
            tr.conditions.front().mode != AnimatorCondition::Mode::Trigger) {
            continue;  // an any-state bool transition does not restart its own state
        }
        if (tr.hasExitTime && (!state_ || stateTime_ < state_->duration)) {
            continue;
        }
        // With nothing to wait for, such a transition would fire at once, so it is never taken.
        if (!tr.hasExitTime && tr.conditions.empty()) {
            continue;
        }
        if (!std::all_of(tr.conditions.begin(), tr.conditions.end(),
                         [&](const AnimatorCondition& c) { return Holds(c); })) {
            continue;
        }
        const AnimatorState* next = controller_->FindState(tr.to);
        // An unknown destination is passed over before any trigger is used up, so a later
        // transition can still use it.
        if (!next) {
            continue;
        }
        // Only the taken transition uses up its triggers; others stay set until used, reset or
        // cleared on enable.
        for (const auto& c : tr.conditions) {
            if (c.mode == AnimatorCondition::Mode::Trigger) {
                triggers_[StringToHash(c.parameter)] = false;
            }
        }
        Enter(*next);
        break;
    }
    if (!state_) {
        return;
    }
    if (stateTime_ < state_->duration) {
        // The cap lands exactly on the end: 0.2 + 0.1 in a state of 0.25 gives 0.25, so the final
        // values are applied and exit-time transitions can pass on the next step.
        stateTime_ = std::min(stateTime_ + deltaTime, state_->duration);
        Apply(state_->duration > 0 ? stateTime_ / state_->duration : 1.0f);
    } else {
        // Time keeps counting past the end, so stateTime() tells how long the state has been held.
        stateTime_ += deltaTime;
    }
}

void Animator::LateUpdate() {
    Step(world().clock().deltaTime());
}

}  // namespace engine::anim
