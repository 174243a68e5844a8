/*
 * Holds the subscribers in a shared read-only vector behind one atomic pointer. Subscribe and
 * Unsubscribe copy the vector, change the copy and swap it in, while Raise, Empty and Count load
 * the pointer once and work on that snapshot. A null pointer stands for an empty list.
 */
#pragma once
// An immutable list of subscribers, replaced whole on every change with a
// compare-and-swap, so subscribing is safe from any thread and a raise walks the
// list that was current when it began.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/Delegate.h"

template <class... Args>
class SubscriberList {
public:
    using Subscriber = Delegate<Args...>;
    using List = std::vector<Subscriber>;

    SubscriberList() = default;
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;

    void Subscribe(Subscriber subscriber) {
        auto current = list_.load();
        std::shared_ptr<const List> next;
        // A failed exchange reloads current, so the next pass copies the newer list and another
        // thread's change is not lost.
        do {
            auto grown = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            grown->push_back(subscriber);
            next = std::move(grown);
        } while (!list_.compare_exchange_weak(current, next));
    }

    // Removes the most recent matching subscription; nothing if there is none.
    void Unsubscribe(const Subscriber& subscriber) {
        auto current = list_.load();
        std::shared_ptr<const List> next;
        do {
            if (!current) {
                return;
            }
            std::size_t at = current->size();
            // Searches from the back: removing A from [A, B, A] picks index 2 and leaves [A, B].
            // The test comes before the decrement, so the unsigned index cannot wrap; no match
            // leaves at equal to the size.
            for (std::size_t i = current->size(); i-- > 0;) {
                if ((*current)[i].SameAs(subscriber)) {
                    at = i;
                    break;
                }
            }
            if (at == current->size()) {
                return;
            }
            // Removing the sole subscriber goes back to null instead of storing an empty vector.
            if (current->size() == 1) {
                next = nullptr;
            } else {
                auto shrunk = std::make_shared<List>();
                shrunk->reserve(current->size() - 1);
                for (std::size_t i = 0; i < current->size(); ++i) {
                    if (i != at) {
                        shrunk->push_back((*current)[i]);
                    }
                }
                next = std::move(shrunk);
            }
        } while (!list_.compare_exchange_weak(current, next));
    }

    SubscriberList& operator+=(Subscriber s) {
        Subscribe(std::move(s));
        return *this;
    }
    SubscriberList& operator-=(const Subscriber& s) {
        Unsubscribe(s);
        return *this;
    }

    void Raise(const Args&... args) const {
        // Owning the snapshot keeps the vector alive while handlers run, so they may subscribe or
        // unsubscribe here. A subscriber removed during the raise can still be called by it.
        const auto snapshot = list_.load();
        if (!snapshot) {
            return;
        }
        for (const auto& subscriber : *snapshot) {
            subscriber(args...);
        }
    }

    bool Empty() const {
        const auto snapshot = list_.load();
        return !snapshot || snapshot->empty();
    }
    std::size_t Count() const {
        const auto snapshot = list_.load();
        return snapshot ? snapshot->size() : 0;
    }

private:
    std::atomic<std::shared_ptr<const List>> list_;
};
