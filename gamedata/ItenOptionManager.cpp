/*
 * Maps furnishing spots by object name and shows or hides each one according to its stage. Awake
 * builds the map once, and OnDataLoad later walks the levels and then the running event, looking
 * up each stage's ID in that map. The walk is triggered by the load callback directly, or by a
 * level being set after a delay. ShowStage makes the choice for a single stage.
 */
#include "gamedata/ItenOptionManager.h"

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "gamedata/StoreEvent.h"

namespace GameData {

namespace {

// Goes depth first and handles a child before its descendants, which decides who comes first when
// a name is repeated.
void Collect(const engine::SceneObject& object, ItenOptionMap& out) {
    for (const auto& child : object.children()) {
        if (auto* option = child->GetComponent<ItenOption>()) {
            const std::string& name = child->name();
            // emplace leaves an existing entry in place and returns false in second, so the
            // earlier spot stays mapped.
            if (!out.emplace(name, option).second) {
                engine::Log::Error("Multiple objects of type ItenOption with the name: " + name +
                                   ". Each ItenOption need a unique name!");
            }
        }
        Collect(*child, out);
    }
}

}  // namespace

void ItenOptionManager::Awake() {
    CollectOptions();
}

void ItenOptionManager::CollectOptions() {
    if (collected_) {
        return;
    }
    collected_ = true;
    options->clear();
    // The object itself may be a spot too.
    if (auto* own = gameObject().GetComponent<ItenOption>()) {
        options->emplace(gameObject().name(), own);
    }
    Collect(gameObject(), *options);
    // Published after collecting, so readers of the variable get the filled map.
    if (itenOptionsIDDictionary) {
        itenOptionsIDDictionary->Set(options);
    }
}

void ItenOptionManager::OnEnable() {
    subs_.AddIf(onDataLoad, &Callback::Event, [this] { OnDataLoad(); });
    subs_.AddIf(currentLevelIndex, &IntVar::ValueSet,
                [this](const std::int32_t& level) { OnLevelSet(level); });
}

void ItenOptionManager::OnDisable() {
    subs_.Clear();
    // The delayed call captures this, so it is cancelled here to keep it from running on a
    // disabled component.
    if (pendingLoad_) {
        Invoker::Cancel(pendingLoad_);
        pendingLoad_.reset();
    }
}

void ItenOptionManager::OnDestroy() {
    if (pendingLoad_) {
        Invoker::Cancel(pendingLoad_);
        pendingLoad_.reset();
    }
}

void ItenOptionManager::OnLevelSet(std::int32_t) {
    // A level change is followed by its resets and restores within the frame; the
    // spots follow once those have settled.
    pendingLoad_ = Invoker::Delayed(Invokable([this] {
                                        // The handle is dropped first because the call is already
                                        // running and no longer needs cancelling.
                                        pendingLoad_.reset();
                                        OnDataLoad();
                                    }),
                                    LEVEL_SET_DELAY, 1, UpdateMode::Normal);
}

void ItenOptionManager::ShowStage(const Stage& stage, bool played) {
    if (stage.ID.empty()) {
        return;
    }
    const auto it = options->find(stage.ID);
    if (it == options->end() || !it->second) {
        // Said once per stage: the store shows nothing for it and the game goes on.
        if (unknown_.insert(stage.ID).second) {
            engine::Log::Warning("Store: no ItenOption named \"" + stage.ID +
                                 "\" for its stage; that stage furnishes nothing");
        }
        return;
    }
    // A played stage restores its pick without events; otherwise both objects are hidden,
    // including any left over from earlier progress.
    if (played) {
        it->second->SelectOptionStatitc(stage.ItenChoice());
    } else {
        it->second->DisableAll();
    }
}

void ItenOptionManager::OnDataLoad() {
    const std::int32_t current = currentLevelIndex ? currentLevelIndex->Value() : 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (!levels[i]) {
            continue;
        }
        for (const auto& area : levels[i]->areas) {
            for (const auto& stage : area ? area->stages : decltype(area->stages){}) {
                if (stage) {
                    // Levels before the current one count as played whatever their stages say.
                    // With current at 2, levels 0 and 1 show every stage, while level 2 and later
                    // go by Complete.
                    ShowStage(*stage, static_cast<std::int32_t>(i) < current || stage->Complete());
                }
            }
        }
    }
    // Runs after the levels, so if an event stage shares an ID with a level stage, the event's
    // result is the one that stays.
    if (currentStoreEvent && currentStoreEvent->Value() != 0) {
        const auto event = currentStoreEvent->Get<StoreEvent>();
        if (event && event->area) {
            for (const auto& stage : event->area->stages) {
                if (stage) {
                    // Below level index 3 the event's stages stay hidden, even completed ones.
                    ShowStage(*stage, current >= 3 && stage->Complete());
                }
            }
        }
    }
    // Invoked last, when the spots already match the progress.
    onDataLoaded.Invoke();
}

}  // namespace GameData
