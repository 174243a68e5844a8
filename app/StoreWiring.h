#pragma once
// The store the player furnishes, wired: the store scene on its own canvas under the
// screens, its spots kept in step with the progress, the area progression screen
// with its item selector, and the camera that the status page, the dialogs and the
// pick move. The app and the tests both call BuildStore.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"
#include "gamedata/Level.h"
#include "ui/StoreScene.h"
#include "ui/UIAreaProgression1.h"

namespace UI {
class Strings;
}

namespace app {

struct StoreChannels {
    IntVar* coreState = nullptr;
    LevelVar* currentLevel = nullptr;
    IntVar* currentLevelIndex = nullptr;
    AreaVar* currentArea = nullptr;
    StageVar* currentStage = nullptr;
    IntPtrVar* storeEvent = nullptr;     // the running campaign, or 0
    Callback* onDataLoaded = nullptr;    // the player's save has been loaded
    Callback* saveEvent = nullptr;       // raised right after a pick
    Vector3Var* dialogCamera = nullptr;  // the dialog shots' camera points (optional)
    std::vector<std::shared_ptr<GameData::Level>> levels;
    // Pages the store shows through: their page background gives way to a veil of
    // the page colour at this opacity (0: the store as it is).
    struct SeeThrough {
        engine::SceneObject* page = nullptr;
        float veil = 0;
    };
    std::vector<SeeThrough> seeThroughPages;
    // Pictures the store replaces (hidden).
    std::vector<engine::SceneObject*> replacedBackdrops;
};

struct StoreParts {
    UI::StoreScene scene;
    UI::AreaProgressionScreen areaProgression;
    // The spots by stage ID, the selector's channel, the camera's and pointer's targets.
    IntPtrVar itenOptions, itenOptionToShow;
    TransformVar cameraTarget, pointerTarget;
    SceneObjectVar option01, option02;
    // The point of the store the camera centres on, in store pixels.
    Vector3Var focus;
    std::string error;  // why there is no store (the screens then go on without it)
};

// `screens` is the state machine's root (the area progression page goes there);
// `sortOrder` the store canvas's place, under the screens. The returned parts must
// outlive the world's objects. The area progression screen's onComplete is left
// for the caller (the progress update after a quiz).
std::unique_ptr<StoreParts> BuildStore(engine::World& world, engine::SceneObject& screens,
                                       const UI::Strings& strings, const StoreChannels& channels,
                                       int sortOrder);

}  // namespace app
