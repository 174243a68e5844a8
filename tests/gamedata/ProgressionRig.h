// A GameProgression wired by the game's own wiring to a set of variables of its own.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "gamedata/GameProgression.h"
#include "gamedata/ProgressWiring.h"
#include "gamedata/StoreEvent.h"

namespace GameDataTest {

struct ProgressionRig {
    GameData::ProgressChannels progress;
    GameData::GameProgression* progression = nullptr;
    int gameOvers = 0, storeEventEnds = 0, cleaningEnds = 0, updates = 0, updateEvents = 0;
    // Last, so its components unsubscribe while the variables still exist.
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};

    explicit ProgressionRig(std::vector<std::shared_ptr<GameData::Level>> levels,
                            GameData::AnswerFeed* answers = nullptr) {
        auto& p = GameData::BuildGameProgression(world, progress, std::move(levels), answers);
        p.onGameOver.AddListener([this] { ++gameOvers; });
        p.onStoreEventEnd.AddListener([this] { ++storeEventEnds; });
        p.onCleaningEnd.AddListener([this] { ++cleaningEnds; });
        p.gameProgressionUpdateEvent.AddListener([this] { ++updateEvents; });
        progress.progressUpdate.Event += DelegateVoid([this] { ++updates; });
        progression = &p;
    }

    GameData::Level& level(int i) { return *progression->levels[static_cast<std::size_t>(i)]; }

    // Restores a position the way the save does, then raises the loaded event.
    void Load(int levelIndex, int areaIndex, int stageIndex) {
        progress.levelIndex.Value(levelIndex);
        progress.areaIndex.Value(areaIndex);
        progress.stageIndex.Value(stageIndex);
        progress.dataLoaded.Rise();
    }

    // Answers every question of the current stage; `right` of them correctly,
    // easy first, then medium, then hard. Then ends the quiz.
    void PlayStage(int right) {
        const auto stage = progress.stage.Value();
        stage->Reset();  // the quiz configurator clears the stage it prepares
        const char* kinds[] = {"Easy", "Medium", "Hard"};
        const int counts[] = {stage->questionsEasy, stage->questionsMedium, stage->questionsHard};
        for (int k = 0; k < 3; ++k) {
            for (int q = 0; q < counts[k]; ++q) {
                progression->OnQuizProgression(right-- > 0, kinds[k]);
            }
        }
        progress.postQuizUpdate.Rise();
    }
    void PlayStagePerfect() { PlayStage(1000); }
};

}  // namespace GameDataTest
