#pragma once
// The subscriptions one component holds. Each Add remembers how to undo itself, and
// Clear (or the holder's end) undoes them all, so OnDisable never has to mirror
// OnEnable line by line. The lists subscribed to must outlive the holder, which
// they do when the holder is a member of a scene component: the variables and
// events it listens to are owned by the composition that outlives the scene.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Delegate.h"
#include "framework/SubscriberList.h"

class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions() { Clear(); }

    // Subscribes a delegate as it is, keeping its identity: a component that drops one
    // subscription early by hand (a one-shot listener) still finds it.
    template <class... Args>
    void Add(SubscriberList<Args...>& list, const Delegate<Args...>& subscriber) {
        list.Subscribe(subscriber);
        undo_.emplace_back([&list, subscriber] { list.Unsubscribe(subscriber); });
    }

    // Subscribes any other callable taking the list's arguments.
    template <class... Args, class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate<Args...>>) void Add(
        SubscriberList<Args...>& list, F&& fn) {
        Add(list, Delegate<Args...>{typename Delegate<Args...>::Function(std::forward<F>(fn))});
    }

    // An optional wire: nothing when the list's owner is not there.
    template <class Owner, class Member, class... Args, class F>
    void AddIf(Owner* owner, SubscriberList<Args...> Member::*list, F&& fn) {
        if (owner) {
            Add(owner->*list, std::forward<F>(fn));
        }
    }

    void Clear() {
        // Last in, first out, like the hand-written pairs this replaces.
        for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
            (*it)();
        }
        undo_.clear();
    }

    bool Empty() const { return undo_.empty(); }

private:
    std::vector<std::function<void()>> undo_;
};
