#pragma once
// Event assets: a subscriber list without a stored value.
#include "framework/SubscriberList.h"

class Callback {
public:
    SubscriberList<> Event;
    void Rise() const { Event.Raise(); }
};

template <class T>
class CallbackGeneric {
public:
    SubscriberList<T> Event;
    void Rise(const T& val) const { Event.Raise(val); }
};

class CallbackInt : public CallbackGeneric<int> {};
