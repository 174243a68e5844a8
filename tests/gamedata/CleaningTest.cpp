// The weekly cleaning area: week numbers, dirty weeks to cleaning stages, when the store is
// cleaned.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "gamedata/EventsWiring.h"
#include "gamedata/StoreCleanManager.h"
#include "gamedata/StoreEvent.h"

using namespace GameData;

namespace {

// Drives the cleaning manager with a fixed clock and watches what it writes to its channels.
// Enabling it writes -1 as the week and no dirt; the saved week arriving afterwards makes it build
// an area with one stage per week since then. Each finished stage, reported by the quiz end event,
// lowers the dirt and moves the saved week forward. Below the event level or during an open
// campaign the store counts as clean, whatever week was saved.
LocalDateTime At(int y, int m, int d) {
    return *LocalDateTime::FromCivil(y, m, d, 12);
}

// The channels are declared before the world, so they are destroyed after it and outlive the
// manager that was given them.
struct CleanRig {
    ProgressChannels progress;
    PlayerChannels player;
    EventChannels events;
    StoreCleanManager* manager = nullptr;
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};

    // "Now" is Wednesday 13 March 2024, week 11.
    explicit CleanRig(int level = 3, LocalDateTime now = At(2024, 3, 13)) {
        progress.maxLevel.Value(level);
        progress.levelIndex.Value(level);
        // Untouched until the manager writes them.
        player.cleanWeekIndex.Value(0);
        // Enabling is expected to write -1 as the week and 0 as the dirt. Starting from 0 and -1
        // makes a missing write visible.
        events.cutoutDirt.Value(-1.0f);
        auto& object = world.CreateObject("Clean");
        // Stays inactive until the template and the clock are in place, because the manager reads
        // the clock for its week as soon as it is enabled.
        object.SetActive(false);
        auto& m = AddCleaning(object, progress, player, events);
        m.baseArea.primaryColor = engine::Color::FromHex(0x00FF00);
        m.baseArea.portrait = PortraitType::SmallCircle;
        // Captured by value, since the clock is called long after the constructor's parameter is
        // gone.
        m.clock = [now] { return now; };
        manager = &m;
        object.SetActive(true);
    }
    // The stage is completed before the event is raised, because the manager looks at the finished
    // stages when the event comes. The saved week must have been set first, or there is no area to
    // take a stage from.
    void FinishStage(std::size_t i) {
        progress.clean.Value()->stages[i]->SetComplete(true);
        events.cleanQuizEnd.Rise();
    }
};

}  // namespace

TEST(StoreCleanManagerTest, WeekNumbers) {
    struct Case {
        int y, m, d, week;
    };
    // Weeks start on Monday, and the days before the first Monday form week 1 only if there are at
    // least four of them. 1 January 2026 is a Thursday, so Thursday to Sunday are week 1; 1
    // January 2023 is a Sunday and stays in week 52.
    const Case cases[] = {
        {2024, 1, 1, 1},     // a Monday
        {2023, 1, 1, 52},    // a Sunday, still in 2022's last week
        {2007, 12, 31, 53},  // a Monday: stays in 2007
        {2021, 1, 3, 53},    // Sunday: 2020 had 53 weeks
        {2021, 1, 4, 1},    {2026, 1, 1, 1},    {2026, 12, 31, 53},
        {2024, 3, 13, 11},  {2024, 12, 30, 53},  // late December never becomes week 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StoreCleanManager::GetWeekNumber(At(c.y, c.m, c.d)), c.week)
            << c.d << "/" << c.m << "/" << c.y;
    }
}

TEST(StoreCleanManagerTest, EnableCleansAndWaitsForTheSavedWeek) {
    CleanRig rig;
    EXPECT_EQ(rig.manager->week, 11);
    // -1 is no week number. The area is built only once a real week is written over it.
    EXPECT_EQ(rig.player.cleanWeekIndex.Value(), -1);
    EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0);
    EXPECT_EQ(rig.progress.clean.Value(), nullptr);
    rig.events.cleanQuizEnd.Rise();  // nothing built yet
    EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0);
}

TEST(StoreCleanManagerTest, NoDirtyWeekGivesOneCompleteStage) {
    for (const int saved : {11, 12, 255}) {
        SCOPED_TRACE(saved);
        CleanRig rig;
        rig.player.cleanWeekIndex.Value(saved);
        const auto area = rig.progress.clean.Value();
        ASSERT_TRUE(area);
        ASSERT_EQ(area->stages.size(), 1u);
        EXPECT_TRUE(area->IsComplete());
        EXPECT_EQ(area->TotalQuestions(), 0);
        EXPECT_EQ(area->stages[0]->EasyPoints(), 10);
        // The single stage has no questions, and none answered out of none must count as full
        // progress.
        EXPECT_FLOAT_EQ(area->QuestionProgress(), 1);
        EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0);
        // The current week and a later one stay as they were saved, while 255 is replaced by the
        // current week.
        EXPECT_EQ(rig.player.cleanWeekIndex.Value(), saved == 255 ? 11 : saved);
        EXPECT_EQ(area->portrait, PortraitType::SmallCircle);
        EXPECT_EQ(area->ID, "");
    }
}

TEST(StoreCleanManagerTest, OneDirtyWeekGivesOneCleaningStage) {
    CleanRig rig;
    // 11 - 10 leaves one dirty week.
    rig.player.cleanWeekIndex.Value(10);
    const auto area = rig.progress.clean.Value();
    ASSERT_EQ(area->stages.size(), 1u);
    const auto& s = *area->stages[0];
    EXPECT_FALSE(s.Complete());
    EXPECT_EQ(s.questionsEasy, 4);
    EXPECT_EQ(s.questionsMedium, 1);
    EXPECT_EQ(s.questionsHard, 1);
    EXPECT_EQ(s.TotalPoints(), 4 * 10 + 15 + 20);
    EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0.75f);
    rig.FinishStage(0);
    EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0);
    EXPECT_EQ(rig.player.cleanWeekIndex.Value(), 11);
}

TEST(StoreCleanManagerTest, ManyDirtyWeeksCleanStageByStage) {
    CleanRig rig;
    // 11 - 8 leaves three dirty weeks.
    rig.player.cleanWeekIndex.Value(8);
    const auto area = rig.progress.clean.Value();
    ASSERT_EQ(area->stages.size(), 3u);
    EXPECT_EQ(rig.manager->weeks, 3);
    // Three weeks start with the same dirt as one. It then falls with the share of stages left:
    // one of three gives 0.75 / 3 = 0.25.
    EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0.75f);
    rig.FinishStage(0);
    rig.FinishStage(1);
    EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0.25f);
    // One dirty week is left: a reload this week rebuilds exactly that stage.
    EXPECT_EQ(rig.player.cleanWeekIndex.Value(), 10);
    rig.FinishStage(2);
    EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0);
    EXPECT_EQ(rig.player.cleanWeekIndex.Value(), 11);

    CleanRig reload;
    reload.player.cleanWeekIndex.Value(10);
    EXPECT_EQ(reload.progress.clean.Value()->stages.size(), 1u);
}

TEST(StoreCleanManagerTest, CleanStoreBelowTheEventLevelOrDuringACampaign) {
    {
        // One level too low for cleaning. Week 5 would otherwise give 11 - 5 = 6 stages, but the
        // store gets the single complete one and the current week is saved.
        CleanRig rig(2);
        rig.player.cleanWeekIndex.Value(5);
        EXPECT_EQ(rig.progress.clean.Value()->stages.size(), 1u);
        EXPECT_EQ(rig.player.cleanWeekIndex.Value(), 11);
    }
    {
        CleanRig rig;
        auto ev = std::make_shared<StoreEvent>();
        ev->area->stages.push_back(std::make_shared<Stage>());
        // The campaign has to be in its channel before the saved week arrives, as that is when the
        // manager decides whether the store is dirty.
        rig.progress.storeEvent.Set(ev);
        rig.player.cleanWeekIndex.Value(5);
        EXPECT_TRUE(rig.progress.clean.Value()->IsComplete());
        EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0);
    }
    {
        // A finished campaign no longer keeps the store clean.
        CleanRig rig;
        auto ev = std::make_shared<StoreEvent>();
        ev->completed = true;
        rig.progress.storeEvent.Set(ev);
        rig.player.cleanWeekIndex.Value(9);
        // With the campaign completed the usual count applies again: 11 - 9 = 2.
        EXPECT_EQ(rig.progress.clean.Value()->stages.size(), 2u);
    }
}

TEST(StoreCleanManagerTest, DirtOnlyShowsOnTheEventLevel) {
    CleanRig rig;
    rig.player.cleanWeekIndex.Value(8);
    ASSERT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0.75f);
    // Leaving the event level hides the dirt but keeps the area, so coming back shows the same
    // 0.75 without a new build.
    rig.progress.levelIndex.Value(1);
    EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0);
    rig.progress.levelIndex.Value(3);
    EXPECT_FLOAT_EQ(rig.events.cutoutDirt.Value(), 0.75f);
    // The saved week is read once per activation.
    rig.player.cleanWeekIndex.Value(2);
    // A second reading of the week would have given 11 - 2 = 9 stages.
    EXPECT_EQ(rig.progress.clean.Value()->stages.size(), 3u);
}
