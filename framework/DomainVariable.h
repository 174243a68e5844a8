/*
 * Keeps a value beside its subscribers. Assignment goes through Value(X), which stores before it
 * raises, so a handler that reads Value() sees the new value.
 */
#pragma once
// A variable asset without comparison: every assignment stores and raises ValueSet.
#include "framework/SubscriberList.h"

template <class X>
class DomainVariable {
public:
    SubscriberList<X> ValueSet;

    DomainVariable() = default;
    explicit DomainVariable(X initial) : _value(std::move(initial)) {}
    DomainVariable(const DomainVariable&) = delete;
    DomainVariable& operator=(const DomainVariable&) = delete;

    const X& Value() const { return _value; }
    void Value(X value) {
        _value = std::move(value);
        if (!ValueSet.Empty()) {
            // Handlers get this copy, so one that assigns again does not change what the others
            // receive.
            const X stored = _value;
            ValueSet.Raise(stored);
        }
    }
    DomainVariable& operator=(X value) {
        Value(std::move(value));
        return *this;
    }
    operator const X&() const { return _value; }

protected:
    X _value{};
};
