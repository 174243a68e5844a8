#pragma once
// An observable value inside an ordinary object. An equal assignment is silent;
// for values that can be absent (optional, pointers) an absent stored value never
// counts as equal, so assigning absent to absent still raises. Text starts absent
// too (it reads as empty until assigned), so a first assignment of "" raises.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "framework/SubscriberList.h"

namespace detail {
template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<T*> : std::true_type {};
}  // namespace detail

template <class T>
class ValueChangeGeneric {
public:
    SubscriberList<T> ValueChange;

    ValueChangeGeneric() = default;
    explicit ValueChangeGeneric(T initial) : _value(std::move(initial)), present_(true) {}
    ValueChangeGeneric(const ValueChangeGeneric&) = delete;
    ValueChangeGeneric& operator=(const ValueChangeGeneric&) = delete;

    const T& Value() const { return _value; }
    // False only for text that was never given a value.
    bool HasValue() const { return present_; }
    void Value(const T& value) {
        if constexpr (detail::IsNullable<T>::value) {
            if (static_cast<bool>(_value) && _value == value) {
                return;
            }
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (present_ && _value == value) {
                return;
            }
        } else {
            if (_value == value) {
                return;
            }
        }
        _value = value;
        present_ = true;
        if (!ValueChange.Empty()) {
            const T stored = _value;
            ValueChange.Raise(stored);
        }
    }
    ValueChangeGeneric& operator=(const T& value) {
        Value(value);
        return *this;
    }

private:
    T _value{};
    bool present_ = !std::is_same_v<T, std::string>;
};
