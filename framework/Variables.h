#pragma once
// Variable assets: a stored value with two subscriber lists. ValueChange runs
// only on a real change, and first; ValueSet runs on every assignment.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "framework/SubscriberList.h"

namespace engine {
class SceneObject;
}
namespace engine::anim {
class Animatable;
}
namespace engine::render {
class RenderTarget;
}

template <class T, class Equal = std::equal_to<T>>
class VariableGeneric {
public:
    SubscriberList<T> ValueSet;
    SubscriberList<T> ValueChange;

    VariableGeneric() = default;
    explicit VariableGeneric(T initial) : _value(std::move(initial)) {}
    VariableGeneric(const VariableGeneric&) = delete;
    VariableGeneric& operator=(const VariableGeneric&) = delete;
    virtual ~VariableGeneric() = default;

    const T& Value() const { return _value; }
    void Value(const T& value) {
        if (!Equal{}(_value, value)) {
            _value = value;
            if (!ValueChange.Empty()) {
                const T changed = _value;
                ValueChange.Raise(changed);
            }
        }
        if (!ValueSet.Empty()) {
            // Read after the change handlers: a nested assignment wins.
            const T stored = _value;
            ValueSet.Raise(stored);
        }
    }
    VariableGeneric& operator=(const T& value) {
        Value(value);
        return *this;
    }
    operator const T&() const { return _value; }

protected:
    T _value{};
};

// Exact float equality in which NaN equals NaN.
struct FloatEqual {
    bool operator()(float a, float b) const { return a == b || (std::isnan(a) && std::isnan(b)); }
};

using DateTime = std::chrono::system_clock::time_point;

using IntVar = VariableGeneric<std::int32_t>;
using FloatVar = VariableGeneric<float, FloatEqual>;
using StringVar = VariableGeneric<std::string>;
using BoolVar = VariableGeneric<bool>;
using ColorVar = VariableGeneric<engine::Color>;
using DateTimeVar = VariableGeneric<DateTime>;
using SceneObjectVar = VariableGeneric<engine::SceneObject*>;
using Vector3Var = VariableGeneric<engine::Vector3>;
using GradientVar = VariableGeneric<engine::Gradient>;
using AnimationCurveVar = VariableGeneric<engine::AnimationCurve>;

// A node with a position, rotation and scale (a UI or a world node), compared by
// identity. Its own type, so that it never converts to a SceneObjectVar by mistake.
class TransformVar : public VariableGeneric<engine::anim::Animatable*> {
public:
    using VariableGeneric<engine::anim::Animatable*>::VariableGeneric;
    using VariableGeneric<engine::anim::Animatable*>::operator=;
};

// A render target shared between the camera drawing into it and the pictures
// showing it; identity.
using RenderTextureVar = VariableGeneric<std::shared_ptr<engine::render::RenderTarget>>;

// A variable that holds a shared object; equality is identity. The backend and
// player objects travel in these (AWSAPIObj, NuvPlayerObj, QuizResultVar, …).
template <class T>
class ObjectVar : public VariableGeneric<std::shared_ptr<T>> {
public:
    using VariableGeneric<std::shared_ptr<T>>::VariableGeneric;
    using VariableGeneric<std::shared_ptr<T>>::operator=;
};
