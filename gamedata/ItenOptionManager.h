#pragma once
// Finds the store's furnishing spots and keeps them in step with the progress:
// a played stage shows its saved pick, a stage still ahead shows nothing.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/Invoker.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "gamedata/ItenOption.h"
#include "gamedata/Level.h"

namespace GameData {

// The spots by name (the ID of the stage each belongs to).
using ItenOptionMap = std::map<std::string, ItenOption*>;

class ItenOptionManager : public engine::Component {
public:
    static constexpr float LEVEL_SET_DELAY = 0.5f;

    IntPtrVar* itenOptionsIDDictionary = nullptr;  // refers to an ItenOptionMap
    Callback* onDataLoad = nullptr;                // the player's save has been loaded
    std::vector<std::shared_ptr<Level>> levels;
    std::shared_ptr<ItenOptionMap> options = std::make_shared<ItenOptionMap>();
    SceneEvent<> onDataLoaded;
    IntVar* currentLevelIndex = nullptr;
    IntPtrVar* currentStoreEvent = nullptr;  // the running StoreEvent, or 0

    // Every ItenOption below this object, inactive ones included; a name met twice
    // keeps the first spot and logs the error once for each later one. Runs once,
    // when the component is created; publishes the map.
    void CollectOptions();
    void OnDataLoad();
    void OnLevelSet(std::int32_t level);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ShowStage(const Stage& stage, bool played);
    Subscriptions subs_;
    std::shared_ptr<InvokableItem> pendingLoad_;
    bool collected_ = false;
    std::set<std::string> unknown_;  // stage IDs already reported
};

}  // namespace GameData
