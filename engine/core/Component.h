#pragma once
// A behaviour attached to a scene object. The world calls the lifecycle hooks:
// Awake when created (on an active object), OnEnable / OnDisable as it becomes
// active or inactive, Start before its first Update, Update and LateUpdate every
// frame while active, OnDestroy when it or its object is destroyed.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class World;

using RoutineId = std::uint64_t;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& gameObject() const { return *object_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    // Named operations, so a call can be scheduled by name and cancelled by name.
    void RegisterOperation(const std::string& name, std::function<void()> operation);
    void Invoke(const std::string& name, float delaySeconds);
    void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

    // Starts a routine now; it runs up to its first wait before this returns.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Keeps the object (its root) alive when the scene it came from is unloaded.
    void KeepAlive();
    // Removes this component at the end of the frame.
    void RemoveSelf();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool live_ = false;  // OnEnable has run without a matching OnDisable
    std::unordered_map<std::string, std::function<void()>> operations_;
};

}  // namespace engine
