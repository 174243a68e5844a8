/*
 * Runs delegates after a delay, once or repeatedly. Delayed and Cancel only fill side lists on the
 * single instance; Process, registered as a world pass in Awake, merges those lists, then calls
 * the due items and removes the finished ones. Because of this, delegates may schedule or cancel
 * freely while the active list is being walked.
 */
#include "framework/Invoker.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {
Invoker* g_instance = nullptr;
}

void InvokableItem::Cancel() {
    Invoker::Cancel(shared_from_this());
}

Invoker::Invoker() {
    // These are starting sizes that avoid early reallocation, not limits; the lists can grow past
    // them.
    invokeList.reserve(ACTIVE_CAPACITY);
    invokeListPendingAdition.reserve(SIDE_CAPACITY);
    invokeListExecuted.reserve(SIDE_CAPACITY);
    invokeListCacelled.reserve(SIDE_CAPACITY);
}

Invoker& Invoker::Instance() {
    if (!g_instance || g_instance->destroyed()) {
        engine::World* world = engine::World::Current();
        if (!world) {
            throw std::logic_error("Invoker used with no world running");
        }
        // Kept with the persistent objects so that unloading a scene does not lose calls.
        g_instance = &world->persistentScene().CreateObject("_Invoker").AddComponent<Invoker>();
    }
    return *g_instance;
}

void Invoker::Awake() {
    g_instance = this;
    pass_ = world().AddPass(PASS_ORDER, [this] { Process(); });
}

void Invoker::OnDestroy() {
    world().RemovePass(pass_);
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

std::shared_ptr<InvokableItem> Invoker::Delayed(Invokable function, float time, int repeats,
                                                UpdateMode updateMode) {
    auto item = std::make_shared<InvokableItem>();
    item->function = std::move(function);
    item->time = time;
    item->remainingTime = time;
    item->repeats = repeats;
    item->updateMode = updateMode;
    Instance().invokeListPendingAdition.push_back(item);
    return item;
}

void Invoker::Cancel(const std::shared_ptr<InvokableItem>& invokableItem) {
    // An item cancelled by an earlier delegate in the same pass still runs in that pass if it is
    // due.
    if (invokableItem) {
        Instance().invokeListCacelled.push_back(invokableItem);
    }
}

void Invoker::Cancel(const Invokable& function) {
    Invoker& self = Instance();
    for (const auto& item : self.invokeList) {
        if (item->function.SameAs(function)) {
            self.invokeListCacelled.push_back(item);
        }
    }
}

void Invoker::Process() {
    // Additions must be merged before cancellations: an item scheduled and cancelled between two
    // passes is then found and removed without ever running.
    if (!invokeListPendingAdition.empty()) {
        invokeList.insert(invokeList.end(), invokeListPendingAdition.begin(),
                          invokeListPendingAdition.end());
        invokeListPendingAdition.clear();
    }
    if (!invokeListCacelled.empty()) {
        for (const auto& item : invokeListCacelled) {
            auto it = std::find(invokeList.begin(), invokeList.end(), item);
            // An item that already finished is no longer in the list, so cancelling it late has no
            // effect.
            if (it != invokeList.end()) {
                invokeList.erase(it);
            }
        }
        invokeListCacelled.clear();
    }
    const engine::Clock& clock = world().clock();
    const float scaled = clock.deltaTime();
    const float unscaled = clock.unscaledDeltaTime();
    const std::size_t count = invokeList.size();
    for (std::size_t i = 0; i < count; ++i) {
        InvokableItem& item = *invokeList[i];
        // The test comes before the subtraction, so a time of 0 runs in the item's first pass.
        // With time 1.0 and frames of 0.4, three passes leave 0.6, 0.2 and -0.2, and the fourth
        // calls.
        if (item.remainingTime <= 0) {  // false for NaN
            if (item.function) {
                item.function();
            }
            // repeats is the total number of calls: 3 goes to 2, 1, 0 and then finishes. Both 0
            // and 1 give one call, and a negative value repeats until cancelled.
            if (item.repeats > 0) {
                --item.repeats;
            }
            if (item.repeats != 0) {
                // Restarts from the full time, dropping any overshoot, and this frame's delta is
                // still subtracted below. With time 1.0 and frames of 0.4 the call therefore
                // recurs every third pass.
                item.remainingTime = item.time;
            } else {
                invokeListExecuted.push_back(invokeList[i]);
            }
        }
        item.remainingTime -= item.updateMode == UpdateMode::UnescaledTime ? unscaled : scaled;
    }
    if (!invokeListExecuted.empty()) {
        for (const auto& item : invokeListExecuted) {
            auto it = std::find(invokeList.begin(), invokeList.end(), item);
            if (it != invokeList.end()) {
                invokeList.erase(it);
            }
            // Set when the repeats run out; the cancellation path above leaves done false.
            item->done = true;
        }
        invokeListExecuted.clear();
    }
}
