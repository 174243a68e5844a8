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

class IntVar : public VariableGeneric<std::int32_t> {
  public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;
};
class FloatVar : public VariableGeneric<float, FloatEqual> {
  public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;
};
class StringVar : public VariableGeneric<std::string> {
  public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;
};
class BoolVar : public VariableGeneric<bool> {
  public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;
};
class ColorVar : public VariableGeneric<engine::Color> {
  public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;
};
class DateTimeVar : public VariableGeneric<DateTime> {
  public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;
};
class SceneObjectVar : public VariableGeneric<engine::SceneObject*> {
  public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;
};
class Vector3Var : public VariableGeneric<engine::Vector3> {
  public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;
};
class GradientVar : public VariableGeneric<engine::Gradient> {
  public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;
};
class AnimationCurveVar : public VariableGeneric<engine::AnimationCurve> {
  public:
    using VariableGeneric::VariableGeneric;
    using VariableGeneric::operator=;
};

// A variable that holds a shared object; equality is identity. The backend and
// player objects travel in these (AWSAPIObj, NuvPlayerObj, QuizResultVar, …).
template <class T>
class ObjectVar : public VariableGeneric<std::shared_ptr<T>> {
  public:
    using VariableGeneric<std::shared_ptr<T>>::VariableGeneric;
    using VariableGeneric<std::shared_ptr<T>>::operator=;
};
