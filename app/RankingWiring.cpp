/*
 * Joins the ranking builder and the per-quiz score update to the screens that show their results.
 * Components and screens receive pointers to the caller's channels and to the variables in
 * RankingAssets, so a value set through one of them is seen by the others holding the same
 * variable. The components are wired while their object is inactive, and the screens are built
 * once it has been activated.
 */
#include "app/RankingWiring.h"

#include "backend/GetPlayerGeneralRank.h"
#include "backend/SendPlayerRankUpdate.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "quiz/QuestionThemes.h"
#include "ui/Strings.h"
#include "ui/UIStatus.h"

namespace app {

// The rules' own initial values are passed as fallbacks, so a missing key leaves them unchanged.
// The snapshot age falls back to 86400 seconds, one day, and not to the 0 of a default
// RankingSettings, which turns snapshots off.
RankingSettings RankingSettingsFrom(const engine::Settings& settings) {
    RankingSettings out;
    out.rules.openCompany = settings.GetString("rankingOpenCompany", out.rules.openCompany);
    out.rules.defaultPosition =
        settings.GetString("rankingDefaultPosition", out.rules.defaultPosition);
    out.snapshotMaxAge = settings.GetInt("rankingSnapshotMaxAge", 86400);
    return out;
}

// The core state is dereferenced unchecked and must be set; themes and status may be null.
// Addresses inside assets are handed out, so it has to outlive the objects built here.
RankingParts BuildRankings(engine::World& world, engine::SceneObject& screens,
                           const UI::Strings& strings, const RankingSettings& settings,
                           const RankingChannels& c, RankingAssets& assets) {
    RankingParts parts;
    auto& o = world.CreateObject("Rankings");
    o.SetActive(false);
    auto& update = o.AddComponent<SendPlayerRankUpdate>();
    update.onQuizResult = c.quizResult;
    update.currentLevelIndex = c.levelIndex;
    update.player = c.player;
    update.levels = c.levels;
    update.points = c.points;
    parts.update = &update;

    auto& builder = o.AddComponent<GetPlayerGeneralRank>();
    builder.rankGeneral = &assets.rankGeneral;
    builder.playerObj = c.player;
    builder.aws = c.aws;
    builder.rankingLoader = &assets.rankingLoader;
    builder.playerPreferences = c.preferences;
    builder.rules = settings.rules;
    builder.snapshotMaxAge = settings.snapshotMaxAge;
    builder.names.GeneralRank.name = strings.Get("ranking.general");
    builder.names.PerformanceRank.name = strings.Get("ranking.performance");
    builder.names.PositionRank.name = strings.Get("ranking.position");
    builder.names.LevelRanks.name = strings.Get("ranking.level");
    builder.names.ThemeRanks.name = strings.Get("ranking.theme");
    // Level ids count from zero and names from one: id "0" is shown as 1. An id that does not
    // begin with a number makes std::stoi throw.
    for (auto& level : builder.names.LevelRanks.subgroups) {
        level.name =
            strings.Format("ranking.levelN", {{"n", std::to_string(std::stoi(level.id) + 1)}});
    }
    // Has to follow the loop, which would otherwise overwrite this name with a number. The check
    // is needed because back() on an empty list is undefined.
    if (!builder.names.LevelRanks.subgroups.empty()) {
        // The fourth level is the campaigns' and the weekly cleaning's.
        builder.names.LevelRanks.subgroups.back().name = strings.Get("ranking.eventLevel");
    }
    parts.builder = &builder;
    // The development screen below gets the same two variables, which is how the themes published
    // here reach it.
    if (c.themes) {
        c.themes->themeBest = &assets.themeBest;
        c.themes->themeWorst = &assets.themeWorst;
    }
    o.SetActive(true);

    IntVar& coreState = *c.coreState;
    parts.statistics = UI::BuildStatisticsScreen(screens, strings, coreState);
    parts.statistics.screen->totalQuestionsAnswered = c.answered;
    parts.statistics.screen->questionsCorrectRelative = c.correctRelative;
    parts.statistics.screen->rankingLoader = &assets.rankingLoader;

    parts.rankings = UI::BuildRankingScreens(screens, strings, coreState);
    parts.rankings.chooser->groupPointer = &assets.groupPointer;
    parts.rankings.chooser->subgroupPointer = &assets.subgroupPointer;
    parts.rankings.chooser->themeList = c.themeList;
    parts.rankings.chooser->rankingLoaderPtr = &assets.rankingLoader;
    // Both pointers are the chooser's own, so a choice made there carries over to these pages.
    parts.rankings.groups->groupPointer = &assets.groupPointer;
    parts.rankings.groups->subgroupPointer = &assets.subgroupPointer;
    parts.rankings.ranking->subgroupPointer = &assets.subgroupPointer;
    parts.rankings.ranking->player = c.player;

    parts.development = UI::BuildDevelopmentScreen(screens, strings, coreState);
    parts.development.screen->shares = c.shares;
    parts.development.screen->themeList = c.themeList;
    parts.development.screen->themeBest = &assets.themeBest;
    parts.development.screen->themeWorst = &assets.themeWorst;
    parts.development.screen->totalQuestionsAnswered = c.answered;

    if (c.status) {
        parts.shortcuts = UI::AddStatusShortcuts(*c.status, strings, coreState);
    }
    return parts;
}

}  // namespace app
