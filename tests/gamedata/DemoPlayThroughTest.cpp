// The demo level tree played from the first stage to the end of the content.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgressionRig.h"
#include "gamedata/ContentLoader.h"
#include "gamedata/EventsWiring.h"
#include "gamedata/StoreCleanManager.h"

using namespace GameData;
using GameDataTest::ProgressionRig;

namespace {

std::shared_ptr<GameContent> Demo() {
    const auto result =
        ContentLoader::LoadFolder(std::filesystem::path(NUV_CONTENT_DIR) / "gamedata");
    EXPECT_TRUE(result.ok()) << result.error;
    return result.content;
}

int StageCount(const Level& level) {
    int n = 0;
    for (const auto& a : level.areas) {
        n += static_cast<int>(a->stages.size());
    }
    return n;
}

// All but one answer right: enough for every demo pass mark.
void PlayWell(ProgressionRig& rig) {
    rig.PlayStage(rig.progress.stage.Value()->TotalQuestions() - 1);
}

}  // namespace

TEST(DemoPlayThroughTest, WholeTreeFromTheFirstStageToTheEndOfContent) {
    const auto content = Demo();
    ASSERT_TRUE(content);
    GameData::PlayerChannels player;
    GameData::EventChannels events;
    ProgressionRig rig(content->levels);

    // The cleaning manager shares the rig's variables, wired by the game's wiring;
    // it counts cleaned stages after the progression has moved on.
    auto& cleanObject = rig.world.CreateObject("Clean");
    cleanObject.SetActive(false);
    auto& clean = GameData::AddCleaning(cleanObject, rig.progress, player, events);
    rig.progress.postQuizUpdate.Event += DelegateVoid([&] { events.cleanQuizEnd.Rise(); });
    clean.baseArea.primaryColor = content->cleaningArea->primaryColor;
    LocalDateTime today = *LocalDateTime::FromCivil(2025, 6, 18, 9);  // week 25, no campaign
    clean.clock = [&today] { return today; };
    cleanObject.SetActive(true);

    // A new player: no saved week, position 0.
    player.cleanWeekIndex.Value(255);
    rig.Load(0, 0, 0);
    int played = 0;
    int expected = 0;
    for (int level = 0; level < 3; ++level) {
        expected += StageCount(*content->levels[static_cast<std::size_t>(level)]);
    }
    while (rig.progress.levelIndex.Value() < 3) {
        ASSERT_LT(played, expected) << "the regular levels should end after every stage once";
        PlayWell(rig);
        ++played;
    }
    EXPECT_EQ(played, expected);
    EXPECT_EQ(rig.gameOvers, 0);
    EXPECT_EQ(rig.progress.maxLevel.Value(), 3);
    for (int level = 0; level < 3; ++level) {
        EXPECT_TRUE(rig.level(level).IsComplete());
        EXPECT_GE(rig.level(level).RelativePoints(), rig.level(level).pointZonePass);
    }

    // The event level's own area comes first, then the level is passed.
    const int eventStages = StageCount(rig.level(3));
    for (int i = 0; i < eventStages; ++i) {
        EXPECT_EQ(rig.cleaningEnds, 0);
        PlayWell(rig);
    }
    EXPECT_EQ(rig.cleaningEnds, 1);
    EXPECT_EQ(rig.progress.levelIndex.Value(), 3);
    EXPECT_TRUE(rig.level(3).IsComplete());

    // A later login during the Easter campaign: its area is played on the event level.
    today = *LocalDateTime::FromCivil(2026, 4, 1, 10);
    auto easter = content->campaigns[0];
    easter->Setup(today);
    ASSERT_TRUE(easter->DateIsInRange(today));
    auto campaign = std::make_shared<StoreEvent>();
    campaign->FromEvent(easter);
    rig.progress.storeEvent.Set(campaign);
    rig.Load(3, 0, 0);
    ASSERT_EQ(rig.progress.area.Value(), campaign->area);
    for (std::size_t i = 0; i < campaign->area->stages.size(); ++i) {
        EXPECT_EQ(rig.storeEventEnds, 0);
        EXPECT_EQ(rig.progress.stage.Value(), campaign->area->stages[i]);
        PlayWell(rig);
    }
    EXPECT_EQ(rig.storeEventEnds, 1);
    EXPECT_TRUE(campaign->completed);
    EXPECT_EQ(campaign->area->stages[0]->EasyPoints(), easter->questionEasyPoints);

    // Three weeks later the campaign is over and the store is dirty: clean it.
    rig.progress.storeEvent.Value(0);
    today = *LocalDateTime::FromCivil(2026, 4, 22, 10);  // week 17
    cleanObject.SetActive(false);
    cleanObject.SetActive(true);
    player.cleanWeekIndex.Value(14);
    ASSERT_EQ(rig.progress.clean.Value()->stages.size(), 3u);
    EXPECT_FLOAT_EQ(events.cutoutDirt.Value(), 0.75f);
    rig.Load(3, 0, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.progress.area.Value(), rig.progress.clean.Value());
        PlayWell(rig);
    }
    EXPECT_EQ(rig.cleaningEnds, 2);
    EXPECT_FLOAT_EQ(events.cutoutDirt.Value(), 0.0f);
    EXPECT_EQ(player.cleanWeekIndex.Value(), 17);
    EXPECT_TRUE(rig.progress.clean.Value()->IsComplete());
}

TEST(DemoPlayThroughTest, AMissedLevelIsRepackedAndPlayedOnToAPass) {
    const auto content = Demo();
    ASSERT_TRUE(content);
    ProgressionRig rig(content->levels);
    rig.Load(0, 0, 0);
    const Level& level = rig.level(0);
    const int stages = StageCount(level);
    for (int i = 0; i < stages; ++i) {
        rig.PlayStage(rig.progress.stage.Value()->TotalQuestions() / 2);
    }
    ASSERT_EQ(rig.gameOvers, 1);
    EXPECT_EQ(rig.progress.levelIndex.Value(), 0);
    const float kept = level.Points();
    EXPECT_GT(kept, 0);
    EXPECT_LT(level.PotentialPoints() / static_cast<float>(level.TotalPoints()), 1.0f);
    // Repacked stages come first; the next stage is the first empty one.
    const auto next = rig.progress.stage.Value();
    EXPECT_FALSE(next->Complete());
    EXPECT_FLOAT_EQ(next->Points(), 0);

    int guard = 0;
    while (rig.progress.levelIndex.Value() == 0 && ++guard < 100) {
        rig.PlayStagePerfect();
    }
    EXPECT_EQ(rig.progress.levelIndex.Value(), 1);
    EXPECT_EQ(rig.gameOvers, 1);
    EXPECT_GE(level.Points() / level.PotentialPoints(), level.pointZonePass);
}
