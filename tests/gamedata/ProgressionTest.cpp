// The game progression: levels configured, answers scored, stages and levels passed, points
// rounded.
#include <gtest/gtest.h>

#include <cmath>

#include "ProgressionRig.h"
#include "TreeBuilders.h"
#include "engine/platform/Log.h"

using namespace GameData;
using GameDataTest::MakeArea;
using GameDataTest::MakeLevel;
using GameDataTest::ProgressionRig;

namespace {

// Four levels; each regular level has two areas of two stages, every stage 2 easy
// + 1 medium + 1 hard (10/20/30 points: 70 per stage, 280 per level).
std::vector<std::shared_ptr<Level>> FourLevels(float pass = 0.65f) {
    std::vector<std::shared_ptr<Level>> levels;
    // Levels 0 to 2 are the regular ones and level 3 is the event level, which plays by its own
    // rules, so tests that pass level 2 or load level 3 depend on there being four. With the
    // default mark a level needs 0.65 of 280, that is 182 points.
    for (int i = 0; i < 4; ++i) {
        levels.push_back(MakeLevel("L" + std::to_string(i),
                                   {{{2, 1, 1}, {2, 1, 1}}, {{2, 1, 1}, {2, 1, 1}}}, 10, 20, 30,
                                   pass));
    }
    return levels;
}

// Checks that the three indices and the three published pointers agree. The pointers are compared
// by identity, so an equal copy of a level, area or stage would fail.
void ExpectPosition(const ProgressionRig& rig, int level, int area, int stage) {
    EXPECT_EQ(rig.progress.levelIndex.Value(), level);
    EXPECT_EQ(rig.progress.areaIndex.Value(), area);
    EXPECT_EQ(rig.progress.stageIndex.Value(), stage);
    // ASSERT leaves this helper when no level is published, before the dereferences below; the
    // calling test carries on.
    ASSERT_TRUE(rig.progress.level.Value());
    EXPECT_EQ(rig.progress.level.Value(), rig.progression->levels[static_cast<std::size_t>(level)]);
    // On the event level the published area may be the campaign's or the cleaning area, which is
    // not among the level's own areas, so the area is compared for the regular levels alone. The
    // stage is looked up in whichever area is published.
    if (level <= 2) {
        EXPECT_EQ(rig.progress.area.Value(),
                  rig.progress.level.Value()->areas[static_cast<std::size_t>(area)]);
    }
    EXPECT_EQ(rig.progress.stage.Value(),
              rig.progress.area.Value()->stages[static_cast<std::size_t>(stage)]);
}

// Builds a campaign the way the game does, from a schedule through FromEvent. Each stage has two
// easy questions, and the points 5, 6 and 7 differ from the levels' 10, 20 and 30, so a test can
// tell whose points a stage was given.
std::shared_ptr<StoreEvent> Campaign(std::size_t stages) {
    auto def = std::make_shared<StoreEventSchedule>();
    def->id = 7;
    def->eventName = "Natal";
    def->databaseId = "CAMP";
    def->questionEasyPoints = 5;
    def->questionMedumPoints = 6;
    def->questionHardPoints = 7;
    def->area = MakeArea("natal", std::vector<GameDataTest::StageQuestions>(stages, {2, 0, 0}));
    auto ev = std::make_shared<StoreEvent>();
    ev->FromEvent(def);
    return ev;
}

}  // namespace

TEST(GameProgressionTest, EnableConfiguresLevelsAndPublishesTheirCount) {
    auto levels = FourLevels();
    // A leftover answer set before the rig enables the progression: the zero points expected below
    // show that configuring clears the counters as well as handing the level's points to its
    // stages.
    levels[0]->areas[0]->stages[0]->CorrectEasy = 2;
    ProgressionRig rig(levels);
    EXPECT_EQ(rig.progress.totalLevels.Value(), 4);
    EXPECT_FLOAT_EQ(rig.level(0).Points(), 0);
    EXPECT_EQ(rig.level(0).areas[0]->stages[0]->EasyPoints(), 10);
}

TEST(GameProgressionTest, ScoresAnswersByDifficulty) {
    ProgressionRig rig(FourLevels());
    rig.Load(0, 0, 0);
    const auto stage = rig.progress.stage.Value();
    struct Case {
        bool correct;
        const char* difficulty;
        float points, total;
    };
    // Difficulty texts are matched exactly, case included: "hard" is unknown and scores as easy,
    // as do "Expert" and the empty text. A wrong answer earns 0 but still reports what the
    // question was worth.
    const Case cases[] = {
        {true, "Easy", 10, 10},   {true, "Medium", 20, 20}, {true, "Hard", 30, 30},
        {false, "Hard", 0, 30},   {false, "Medium", 0, 20}, {true, "hard", 10, 10},
        {true, "Expert", 10, 10}, {true, "", 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty);
        const auto score = rig.progression->OnQuizProgression(c.correct, c.difficulty);
        EXPECT_FLOAT_EQ(score.Points, c.points);
        EXPECT_FLOAT_EQ(score.TotalPoints, c.total);
    }
    // The stage has just two easy questions, yet the counter reaches 4: answers are counted as
    // they come, with no cap at the number of questions.
    EXPECT_FLOAT_EQ(stage->CorrectEasy, 4);  // Easy + three unknown texts
    EXPECT_FLOAT_EQ(stage->CorrectMedium, 1);
    EXPECT_FLOAT_EQ(stage->CorrectHard, 1);
    // Four easy, one medium and one hard: 40 + 20 + 30 = 90. No other stage has answers, so the
    // overall total is the same.
    EXPECT_EQ(rig.progress.stagePoints.Value(), 90);
    EXPECT_EQ(rig.progress.points.Value(), 90);
}

TEST(GameProgressionTest, AnAbandonedAttemptGivesTheStageBackWhatItHad) {
    ProgressionRig rig(FourLevels());
    rig.Load(0, 0, 0);
    const auto stage = rig.progress.stage.Value();
    // An earlier answer of the stage, then an attempt that is left half way.
    rig.progression->OnQuizProgression(true, "Easy");
    // The attempt begins after one right easy answer, so the state to go back to is one easy
    // answer and 10 points, not an empty stage.
    rig.progression->BeginStageAttempt();
    rig.progression->OnQuizProgression(true, "Easy");
    rig.progression->OnQuizProgression(true, "Medium");
    rig.progression->OnQuizProgression(false, "Hard");
    // Two easy answers and one medium: 20 + 20 = 40; the wrong hard answer adds nothing.
    EXPECT_EQ(rig.progress.stagePoints.Value(), 40);
    rig.progression->AbandonStageAttempt();
    EXPECT_FLOAT_EQ(stage->CorrectEasy, 1);
    EXPECT_FLOAT_EQ(stage->CorrectMedium, 0);
    EXPECT_FLOAT_EQ(stage->CorrectHard, 0);
    EXPECT_FALSE(stage->Complete());
    EXPECT_EQ(rig.progress.stagePoints.Value(), 10);
    EXPECT_EQ(rig.progress.points.Value(), 10);

    // Taken back once: a second call, or one with no attempt begun, changes nothing.
    rig.progression->OnQuizProgression(true, "Hard");
    // The hard answer came after the attempt was taken back, so it must survive this call: 10 + 30
    // = 40 points. Restoring the old state again would drop it to 10.
    rig.progression->AbandonStageAttempt();
    EXPECT_FLOAT_EQ(stage->CorrectHard, 1);
    EXPECT_EQ(rig.progress.points.Value(), 40);
}

TEST(GameProgressionTest, StagePointsRoundHalvesToEvenAndTotalsTruncatePerLevel) {
    std::vector<std::shared_ptr<Level>> levels;
    for (int i = 0; i < 4; ++i) {
        // One point a question makes a stage's points equal to its counter, so fractional counters
        // feed the rounding directly.
        levels.push_back(MakeLevel("L" + std::to_string(i), {{{5, 0, 0}, {5, 0, 0}}}, 1, 1, 1));
    }
    ProgressionRig rig(levels);
    rig.Load(0, 0, 0);
    const auto stage = rig.progress.stage.Value();
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, while 3.5 gives 4. The last case
    // leaves 2.4 in the counter for the level sum further down.
    const std::pair<float, int> cases[] = {{1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {2.4f, 2}};
    for (const auto& [counter, rounded] : cases) {
        stage->CorrectEasy = counter;
        // A wrong answer adds nothing to the counter but makes the progression publish its points
        // anew.
        rig.progression->OnQuizProgression(false, "Easy");
        EXPECT_EQ(rig.progress.stagePoints.Value(), rounded) << counter;
    }
    rig.level(0).areas[0]->stages[1]->CorrectEasy = 0.7f;  // level 0: 2.4 + 0.7 = 3.1
    rig.level(1).areas[0]->stages[0]->CorrectEasy = 1.9f;
    rig.progression->OnQuizProgression(false, "Easy");
    // Each level's sum is cut to a whole number before adding: 3.1 gives 3 and 1.9 gives 1, so 4.
    // Rounding each level instead would give 3 + 2 = 5.
    EXPECT_EQ(rig.progress.points.Value(), 3 + 1);
}

TEST(GameProgressionTest, PassingLevelsMovesOnAndRaisesTheMaxima) {
    ProgressionRig rig(FourLevels());
    rig.Load(0, 0, 0);
    ExpectPosition(rig, 0, 0, 0);

    rig.PlayStagePerfect();
    ExpectPosition(rig, 0, 0, 1);
    EXPECT_EQ(rig.progress.maxStage.Value(), 1);
    EXPECT_EQ(rig.updates, 1);
    EXPECT_EQ(rig.updateEvents, 1);
    // One of the area's two stages and one of the level's four are done. The point progress is
    // already 1 because it is measured against the stages played so far, 70 of 70, not against the
    // whole level's 280.
    EXPECT_FLOAT_EQ(rig.progress.areaProgress.Value(), 0.5f);
    EXPECT_FLOAT_EQ(rig.progress.levelProgress.Value(), 0.25f);
    EXPECT_FLOAT_EQ(rig.progress.levelPointProgress.Value(), 1.0f);

    rig.PlayStagePerfect();
    ExpectPosition(rig, 0, 1, 0);
    EXPECT_EQ(rig.progress.maxArea.Value(), 1);
    // The highest stage belongs to the highest area, so it drops from 1 back to 0 when a new area
    // is reached; the highest area does the same below when a new level is reached.
    EXPECT_EQ(rig.progress.maxStage.Value(), 0);
    rig.PlayStagePerfect();
    rig.PlayStagePerfect();
    ExpectPosition(rig, 1, 0, 0);
    EXPECT_EQ(rig.progress.maxLevel.Value(), 1);
    EXPECT_EQ(rig.progress.maxArea.Value(), 0);
    EXPECT_EQ(rig.gameOvers, 0);
    EXPECT_EQ(rig.progress.points.Value(), 280);
}

TEST(GameProgressionTest, ExactlyThePassMarkPasses) {
    // Level 1 of 100 points, pass mark 0.6: 60 points pass.
    std::vector<std::shared_ptr<Level>> levels = FourLevels();
    levels[1] = MakeLevel("L1", {{{10, 0, 0}}}, 10, 20, 30, 0.6f);
    ProgressionRig rig(levels);
    rig.progress.maxLevel.Value(1);
    rig.Load(1, 0, 0);
    // Six of the ten easy questions right: 60 / 100 lands on the mark itself, so the comparison
    // has to include equality.
    rig.PlayStage(6);
    EXPECT_EQ(rig.gameOvers, 0);
    ExpectPosition(rig, 2, 0, 0);
    EXPECT_EQ(rig.progress.maxLevel.Value(), 2);
}

TEST(GameProgressionTest, MissingThePassMarkRepacksAndContinuesAfterThePoints) {
    ProgressionRig rig(FourLevels());
    rig.Load(0, 0, 0);
    // 4 questions a stage: 2 right of each (the two easy ones) = 20 of 70 points.
    for (int i = 0; i < 4; ++i) {
        // The right answers go to the easy questions first, so each stage ends with 20 points. The
        // level then has 80 / 280, about 0.29, which is below 0.65.
        rig.PlayStage(2);
    }
    // 80 of 280 points: stage 0 full (70), 10 points into stage 1 (one easy answer).
    EXPECT_EQ(rig.gameOvers, 1);
    // Stage 1 counts as complete although it holds just 10 of its 70 points, so play goes on in
    // the next area. The repack moves points together but keeps their sum at 80.
    ExpectPosition(rig, 0, 1, 0);
    const auto& a0 = *rig.level(0).areas[0];
    EXPECT_TRUE(a0.stages[0]->Complete());
    EXPECT_TRUE(a0.stages[1]->Complete());
    EXPECT_FLOAT_EQ(a0.stages[1]->CorrectEasy, 1);
    EXPECT_FALSE(rig.level(0).areas[1]->stages[0]->Complete());
    EXPECT_FLOAT_EQ(rig.level(0).Points(), 80);
    EXPECT_EQ(rig.progress.maxLevel.Value(), 0);
}

TEST(GameProgressionTest, PassingTheLastRegularLevelReachesTheEventLevelOnce) {
    ProgressionRig rig(FourLevels());
    rig.progress.maxLevel.Value(2);
    rig.Load(2, 1, 1);
    // Filling the level after the load and then emptying its last stage leaves the current stage
    // as the one still open, so a single perfect quiz passes the level.
    rig.level(2).Fill();
    rig.level(2).areas[1]->stages[1]->Reset();
    rig.PlayStagePerfect();
    ExpectPosition(rig, 3, 0, 0);
    EXPECT_EQ(rig.progress.maxLevel.Value(), 3);
    EXPECT_EQ(rig.progress.maxArea.Value(), 0);
    EXPECT_EQ(rig.progress.maxStage.Value(), 0);

    // Replaying level 1 to its end leaves the maxima alone.
    rig.progress.maxArea.Value(1);
    rig.progress.maxStage.Value(1);
    rig.progress.levelSelect.Rise(1);
    // Filled after the selection, because selecting a level that is already complete clears it.
    rig.level(1).Fill();
    rig.level(1).areas[1]->stages[1]->Reset();
    // Jumps to the last stage by hand. Indices and pointers must be set together: the rig plays
    // the published stage, not the one the indices name.
    rig.progress.areaIndex.Value(1);
    rig.progress.area.Value(rig.level(1).areas[1]);
    rig.progress.stageIndex.Value(1);
    rig.progress.stage.Value(rig.level(1).areas[1]->stages[1]);
    rig.PlayStagePerfect();
    ExpectPosition(rig, 2, 0, 0);
    EXPECT_EQ(rig.progress.maxLevel.Value(), 3);
    EXPECT_EQ(rig.progress.maxArea.Value(), 1);
    EXPECT_EQ(rig.progress.maxStage.Value(), 1);
}

TEST(GameProgressionTest, PassingTheEventLevelEndsTheCampaignOrTheCleaning) {
    for (const bool withCampaign : {true, false}) {
        SCOPED_TRACE(withCampaign);
        ProgressionRig rig(FourLevels());
        auto campaign = Campaign(1);
        if (withCampaign) {
            rig.progress.storeEvent.Set(campaign);
        }
        rig.progress.maxLevel.Value(3);
        rig.level(3).Fill();
        rig.level(3).areas[1]->stages[1]->Reset();
        // The position is set by hand because a load on level 3 would publish the campaign's area
        // when one is running, and this test needs the level's own last stage.
        rig.progress.levelIndex.Value(3);
        rig.progress.level.Value(rig.progression->levels[3]);
        rig.progress.areaIndex.Value(1);
        rig.progress.area.Value(rig.level(3).areas[1]);
        rig.progress.stageIndex.Value(1);
        rig.progress.stage.Value(rig.level(3).areas[1]->stages[1]);
        rig.PlayStagePerfect();
        EXPECT_EQ(rig.progress.levelIndex.Value(), 3);
        // Exactly one of the two endings is raised, chosen by whether a campaign is set, and the
        // campaign is marked completed only when it was the one running.
        EXPECT_EQ(rig.storeEventEnds, withCampaign ? 1 : 0);
        EXPECT_EQ(rig.cleaningEnds, withCampaign ? 0 : 1);
        EXPECT_EQ(campaign->completed, withCampaign);
    }
}

TEST(GameProgressionTest, StillCompleteAfterRepackStartsTheGameOver) {
    // One stage per level: a missed mark repacks into that very stage.
    std::vector<std::shared_ptr<Level>> levels;
    for (int i = 0; i < 4; ++i) {
        levels.push_back(MakeLevel("L" + std::to_string(i), {{{4, 0, 0}}}));
    }
    ProgressionRig rig(levels);
    // Level 0 is filled so that its zero points at the end show the restart clearing earlier
    // levels too, not just the failed one.
    rig.level(0).Fill();
    rig.progress.maxLevel.Value(1);
    rig.Load(1, 0, 0);
    // The capture must exist before the quiz ends, since the error is logged while that quiz is
    // being handled.
    engine::LogCapture log;
    rig.PlayStage(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Yup, i've fucked up!"));
    EXPECT_EQ(rig.gameOvers, 1);
    // The one right answer is repacked into the level's single stage, which then counts as
    // complete. With no open stage left to continue in, play returns to the first level and every
    // level is emptied.
    ExpectPosition(rig, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(rig.level(i).Points(), 0);
        EXPECT_FALSE(rig.level(i).areas[0]->stages[0]->Complete());
    }
}

TEST(GameProgressionTest, SelectLevelContinuesClampsAndStartsCompleteLevelsOver) {
    ProgressionRig rig(FourLevels());
    rig.progress.maxLevel.Value(1);
    // Area 0 and the first stage of area 1 are done, so the first open stage is area 1, stage 1,
    // where the selection should continue.
    rig.level(1).areas[0]->Fill();
    rig.level(1).areas[1]->stages[0]->Fill();
    rig.progress.levelSelect.Rise(3);  // above maxLevel: level 1
    ExpectPosition(rig, 1, 1, 1);
    EXPECT_EQ(rig.updateEvents, 1);
    // Selecting a level raises the component's own update event but not the progressUpdate
    // channel, which a finished quiz raises as well.
    EXPECT_EQ(rig.updates, 0);

    rig.level(1).Fill();
    rig.progress.levelSelect.Rise(1);
    // With no open stage left, selecting the level empties it and starts at its first stage.
    ExpectPosition(rig, 1, 0, 0);
    EXPECT_FLOAT_EQ(rig.level(1).Points(), 0);
    EXPECT_FLOAT_EQ(rig.progress.levelPointProgress.Value(), 1.0f);  // nothing complete

    // A negative choice is raised to level 0, just as one above the maximum is lowered to it.
    rig.progress.levelSelect.Rise(-4);
    ExpectPosition(rig, 0, 0, 0);
}

TEST(GameProgressionTest, SelectLevelAndResetReplaysFromTheStart) {
    ProgressionRig rig(FourLevels());
    rig.progress.maxLevel.Value(3);
    // A plain selection would continue at area 1, stage 0; the expected 0, 0, 0 with no points
    // shows that this channel discards the progress.
    rig.level(0).areas[0]->Fill();
    rig.progress.levelSelectAndReset.Rise(0);
    ExpectPosition(rig, 0, 0, 0);
    EXPECT_FLOAT_EQ(rig.level(0).Points(), 0);
    EXPECT_FLOAT_EQ(rig.progress.levelPointProgress.Value(), 1.0f);

    // On the event level the running campaign's area is replayed.
    auto campaign = Campaign(2);
    campaign->area->Fill();
    rig.progress.storeEvent.Set(campaign);
    rig.progress.levelSelectAndReset.Rise(3);
    EXPECT_EQ(rig.progress.area.Value(), campaign->area);
    EXPECT_EQ(rig.progress.stage.Value(), campaign->area->stages[0]);
    // The second stage is checked because the whole campaign area must be emptied, not just the
    // stage that is played next.
    EXPECT_FALSE(campaign->area->stages[1]->Complete());
}

TEST(GameProgressionTest, EventLevelPlaysTheCampaignThenTheCleaningArea) {
    ProgressionRig rig(FourLevels());
    rig.progress.maxLevel.Value(3);
    auto clean = MakeArea("clean", {{4, 1, 1}, {4, 1, 1}});
    rig.progress.clean.Value(clean);

    auto campaign = Campaign(2);
    // One finished stage marks the campaign as begun, so the saved stage index 1 is respected by
    // the load below.
    campaign->area->stages[0]->Fill();
    rig.progress.storeEvent.Set(campaign);
    rig.Load(3, 0, 1);
    EXPECT_EQ(rig.progress.area.Value(), campaign->area);
    EXPECT_EQ(rig.progress.stage.Value(), campaign->area->stages[1]);
    // A campaign not yet begun starts at its first stage whatever was saved.
    campaign->area->Reset();
    rig.Load(3, 0, 1);
    EXPECT_EQ(rig.progress.stageIndex.Value(), 0);
    rig.PlayStagePerfect();
    EXPECT_EQ(rig.progress.stage.Value(), campaign->area->stages[1]);
    EXPECT_EQ(campaign->area->stages[0]->EasyPoints(), 5);  // the campaign's own points

    // A completed campaign gives way to the cleaning area even though it is still set. The saved
    // area 2 and stage 1 do not carry over: play starts at the first cleaning stage.
    campaign->completed = true;
    rig.Load(3, 2, 1);
    EXPECT_EQ(rig.progress.area.Value(), clean);
    ExpectPosition(rig, 3, 0, 0);
}

TEST(GameProgressionTest, CleanStoreAreaPublishesProgressOneNotNaN) {
    ProgressionRig rig(FourLevels());
    // A stage without questions is worth nothing, so a plain ratio of its totals would be 0 / 0. A
    // complete stage of this kind has to publish full progress instead.
    auto clean = MakeArea("clean", {{0, 0, 0}});
    clean->stages[0]->SetComplete(true);
    rig.progress.clean.Value(clean);
    rig.Load(3, 0, 0);
    EXPECT_FALSE(std::isnan(rig.progress.areaProgress.Value()));
    EXPECT_FLOAT_EQ(rig.progress.areaProgress.Value(), 1.0f);
}

TEST(GameProgressionTest, RestoredPositionsOutsideTheContentAreClamped) {
    struct Case {
        int level, area, stage;
        int wantLevel, wantArea, wantStage;
    };
    // Each index is limited separately and the valid ones are kept: 1, 255, 0 becomes area 1 with
    // stage 0 untouched, and 2, 9, 9 becomes the last stage of the last area.
    const Case cases[] = {
        {255, 0, 0, 3, 0, 0},
        {1, 255, 0, 1, 1, 0},
        {0, 1, 200, 0, 1, 1},
        {2, 9, 9, 2, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level * 1000 + c.area * 10 + c.stage);
        ProgressionRig rig(FourLevels());
        // A new capture for each case, so a warning from an earlier case cannot satisfy the count.
        engine::LogCapture log;
        rig.Load(c.level, c.area, c.stage);
        EXPECT_GE(log.Count(engine::LogLevel::Warning), 1u);
        ExpectPosition(rig, c.wantLevel, c.wantArea, c.wantStage);
    }
    // No cleaning area built: the event level's own first area stands in.
    ProgressionRig rig(FourLevels());
    engine::LogCapture log;
    rig.Load(3, 0, 0);
    EXPECT_EQ(rig.progress.area.Value(), rig.level(3).areas[0]);
}

TEST(GameProgressionTest, DisablingUnsubscribes) {
    ProgressionRig rig(FourLevels());
    rig.Load(0, 0, 0);
    rig.progression->gameObject().SetActive(false);
    rig.progress.postQuizUpdate.Rise();
    // While enabled, this selection would raise the update event once, so the zero below shows
    // that the component no longer listens.
    rig.progress.levelSelect.Rise(0);
    EXPECT_EQ(rig.updateEvents, 0);
    // The rig adds no listener of its own to this channel, so the count falls to zero once the
    // progression has left it.
    EXPECT_EQ(rig.progress.dataLoaded.Event.Count(), 0u);
}
