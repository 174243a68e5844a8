/*
 * Reads the running StoreEvent from a shared variable and passes it on to the interface.
 * StorePopup copies the event's texts and image into variables each time it is enabled.
 * NewStoreEvent waits for the save to load, then watches the interface state and, at the event
 * level, announces either the running event or the clean area.
 */
#include "gamedata/NewStoreEvent.h"

#include "engine/platform/Log.h"
#include "gamedata/Area.h"
#include "gamedata/StoreEvent.h"

void StorePopup::OnEnable() {
    std::shared_ptr<GameData::StoreEvent> running;
    // A value of 0 means no event is running. An exception from Get is treated the same way, so
    // both end in the null check below.
    if (currentEvent && currentEvent->Value() != 0) {
        try {
            running = currentEvent->Get<GameData::StoreEvent>();
        } catch (const std::exception&) {
            running = nullptr;
        }
    }
    if (!running) {
        engine::Log::Error(
            "Somthing is not right mate, this was not supposed to be null if it is to be "
            "activated!");
        return;
    }
    const auto& definition = running->eventScheduled;
    if (!definition) {
        return;
    }
    if (eventName)
        eventName->Value(definition->eventName + "!");
    if (eventDescription)
        eventDescription->Value(definition->eventDescription);
    if (eventImage)
        eventImage->Value(definition->eventImage);
}

namespace ActionsEvent {

void NewStoreEvent::OnEnable() {
    // loaded_ outlasts disabling, so a component enabled again goes straight to the state and does
    // not wait for another load.
    if (loaded_) {
        if (uiState) {
            subscriptions_.Add(uiState->ValueChange,
                               Delegate<std::int32_t>::Bind<&NewStoreEvent::OnStateChange>(this));
        }
    } else if (onDataLoaded) {
        subscriptions_.Add(onDataLoaded->Event,
                           Delegate<>::Bind<&NewStoreEvent::OnDataLoaded>(this));
    }
}

void NewStoreEvent::OnDisable() {
    subscriptions_.Clear();
}

void NewStoreEvent::OnDataLoaded() {
    if (loaded_) {
        return;
    }
    // Set first, so that a repeated load callback returns early and does not subscribe to the
    // state twice.
    loaded_ = true;
    // From now on the status page is watched instead of the load.
    subscriptions_.Clear();
    if (uiState) {
        subscriptions_.Add(uiState->ValueChange,
                           Delegate<std::int32_t>::Bind<&NewStoreEvent::OnStateChange>(this));
    }
}

void NewStoreEvent::OnStateChange(std::int32_t state) {
    if (state != STATUS_STATE || !currentLevel || currentLevel->Value() != EVENT_LEVEL) {
        return;
    }
    std::shared_ptr<GameData::StoreEvent> running;
    if (currentEvent && currentEvent->Value() != 0) {
        try {
            running = currentEvent->Get<GameData::StoreEvent>();
        } catch (const std::exception&) {
            running = nullptr;
        }
    }
    // A completed event counts as none and falls through to the clean branch, so one call never
    // invokes both onEvent and onClean.
    if (running && !running->completed) {
        onEvent.Invoke();
        // onEventInit follows onEvent only while the area has not been started; an event without
        // an area counts as not started.
        if (!running->area || !running->area->AreaInProgress()) {
            onEventInit.Invoke();
        }
        return;
    }
    onClean.Invoke();
    const auto clean = areaClean ? areaClean->Value() : nullptr;
    // onClean has already run whatever the area's state; the init event also needs an area that is
    // neither complete nor in progress.
    if (clean && !clean->IsComplete() && !clean->AreaInProgress()) {
        onCleanInit.Invoke();
    }
}

}  // namespace ActionsEvent
