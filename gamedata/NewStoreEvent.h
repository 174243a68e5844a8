#pragma once
// The campaign pop-up's contents and the status-screen announcements of a running
// campaign or of the weekly cleaning area on the event level.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/ValueChangeGeneric.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"

// Fills the campaign pop-up from the running campaign when it opens. The screen
// binds its title, text and picture to the three values.
class StorePopup : public engine::Component {
public:
    ValueChangeGeneric<std::string>* eventName = nullptr;
    ValueChangeGeneric<std::string>* eventDescription = nullptr;
    ValueChangeGeneric<std::string>* eventImage = nullptr;
    IntPtrVar* currentEvent = nullptr;

protected:
    void OnEnable() override;
};

namespace ActionsEvent {

class NewStoreEvent : public engine::Component {
public:
    static constexpr std::int32_t STATUS_STATE = 3;
    static constexpr std::int32_t EVENT_LEVEL = 3;

    IntVar* currentLevel = nullptr;
    IntVar* uiState = nullptr;
    Callback* onDataLoaded = nullptr;
    IntPtrVar* currentEvent = nullptr;
    AreaVar* areaClean = nullptr;
    SceneEvent<> onEvent;
    SceneEvent<> onEventInit;
    SceneEvent<> onClean;
    SceneEvent<> onCleanInit;

    void OnDataLoaded();
    void OnStateChange(std::int32_t state);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool loaded_ = false;
    Subscriptions subscriptions_;
};

}  // namespace ActionsEvent
