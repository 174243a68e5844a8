#pragma once
// The rankings and the player's statistics: the ranking builder and the score
// updates after each quiz, and the statistics, personal development and ranking
// screens with the status page's ways to them. The game and the tests wire them
// with this one function.
#include <array>
#include <memory>
#include <vector>

#include "backend/BackendVariables.h"
#include "backend/Ranking.h"
#include "engine/platform/Settings.h"
#include "framework/IntPtrVar.h"
#include "framework/Variables.h"
#include "gamedata/Level.h"
#include "quiz/QuizAssets.h"
#include "ui/UIPersonalDevelopment.h"
#include "ui/UIRankingScreens.h"
#include "ui/UIStatitics.h"
#include "ui/UIStatusShortcuts.h"

class GetPlayerGeneralRank;
class QuestionThemes;
class SendPlayerRankUpdate;

namespace engine {
class SceneObject;
class World;
}  // namespace engine
namespace UI {
class Strings;
struct StatusScreen;
}  // namespace UI

namespace app {

// The variables only the rankings share; the caller keeps them for the whole run.
struct RankingAssets {
    IntVar rankGeneral{-1};
    IntPtrVar rankingLoader;
    IntPtrVar groupPointer;
    IntPtrVar subgroupPointer;
    IntPtrVar themeBest;
    IntPtrVar themeWorst;
};

struct RankingChannels {
    IntVar* coreState = nullptr;
    NuvPlayerObj* player = nullptr;
    AWSShellObj* aws = nullptr;
    // The save's text, set after every save.
    StringVar* preferences = nullptr;
    QuizResultVar* quizResult = nullptr;
    IntVar* levelIndex = nullptr;
    // The total points of the progress.
    IntVar* points = nullptr;
    std::vector<std::shared_ptr<GameData::Level>> levels;
    IntVar* answered = nullptr;
    FloatVar* correctRelative = nullptr;
    // Right answers, time, points, discernment, observation, memory: 0 to 1 each.
    std::array<FloatVar*, 6> shares{};
    IntPtrVar* themeList = nullptr;
    // Told where to publish its best and worst theme (optional).
    QuestionThemes* themes = nullptr;
    UI::StatusScreen* status = nullptr;
};

struct RankingParts {
    GetPlayerGeneralRank* builder = nullptr;
    SendPlayerRankUpdate* update = nullptr;
    UI::StatisticsScreen statistics;
    UI::RankingScreens rankings;
    UI::DevelopmentScreen development;
    UI::StatusShortcuts shortcuts;
};

// The company whose records only its own players see, the position of a player
// without one, and how long a ranking snapshot is used for.
struct RankingSettings {
    Ranking::Rules rules;
    // Seconds a ranking snapshot is read for instead of the player table; 0: never.
    std::int64_t snapshotMaxAge = 0;
};
RankingSettings RankingSettingsFrom(const engine::Settings& settings);

RankingParts BuildRankings(engine::World& world, engine::SceneObject& screens,
                           const UI::Strings& strings, const RankingSettings& settings,
                           const RankingChannels& channels, RankingAssets& assets);

}  // namespace app
