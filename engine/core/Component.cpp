/*
 * Carries out a component's side of enabling, timed calls and routines. Calls and routines are
 * stored in the World with this component as owner, and the query and stop methods pick them out
 * by that owner. Scheduling needs an attached object, since world() goes through object_.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

World& Component::world() const {
    return object_->world();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value || destroyed_) {
        return;
    }
    enabled_ = value;
    if (!awoken_ || !object_->activeInHierarchy()) {
        return;
    }
    // live_ changes before the hook runs, so a SetEnabled(false) made inside OnEnable finds it
    // true and still calls OnDisable.
    if (value && !live_) {
        live_ = true;
        OnEnable();
    } else if (!value && live_) {
        live_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::RegisterOperation(const std::string& name, std::function<void()> operation) {
    operations_[name] = std::move(operation);
}

void Component::Invoke(const std::string& name, float delaySeconds) {
    InvokeRepeating(name, delaySeconds, -1.0f);
}

void Component::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds) {
    World& w = world();
    // Due times are in scaled game time. Any negative repeat is stored as -1, which Invoke uses
    // for a single call; 0 is kept as 0.
    w.calls_.push_back({this, name, w.clock().time() + delaySeconds,
                        repeatSeconds < 0 ? -1.0 : static_cast<double>(repeatSeconds)});
}

void Component::CancelInvoke() {
    world().CancelCallsOf(*this, nullptr);
}
void Component::CancelInvoke(const std::string& name) {
    world().CancelCallsOf(*this, &name);
}

bool Component::IsInvoking() const {
    for (const auto& c : world().calls_) {
        if (c.owner == this && !c.cancelled) {
            return true;
        }
    }
    return false;
}

bool Component::IsInvoking(const std::string& name) const {
    for (const auto& c : world().calls_) {
        if (c.owner == this && !c.cancelled && c.name == name) {
            return true;
        }
    }
    return false;
}

RoutineId Component::StartRoutine(Routine routine) {
    World& w = world();
    const RoutineId id = w.nextId_++;
    bool finished = false;
    try {
        finished = routine.Begin();
        routine.RethrowIfFailed();
    } catch (...) {
        // An exception from the first step goes to the World and the routine is not stored. The
        // caller still gets an id, but it matches no entry, as with a routine that finishes at
        // once.
        w.Fail(std::current_exception());
        return id;
    }
    if (!finished) {
        w.routines_.push_back(std::make_unique<World::RoutineEntry>(
            World::RoutineEntry{this, id, std::move(routine)}));
    }
    return id;
}

void Component::StopRoutine(RoutineId id) {
    for (auto& r : world().routines_) {
        if (r->id == id && r->owner == this) {
            // Only marks the entry; it stays in the list here.
            r->stopped = true;
        }
    }
}

void Component::StopAllRoutines() {
    world().StopRoutinesOf(*this);
}

void Component::KeepAlive() {
    world().KeepAlive(*object_);
}

void Component::RemoveSelf() {
    world().QueueDestroy(*this);
}

}  // namespace engine
