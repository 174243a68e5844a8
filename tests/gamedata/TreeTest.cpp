// Stages, areas and levels: points, questions, progress and completion.
#include <gtest/gtest.h>

#include <cmath>

#include "TreeBuilders.h"
#include "framework/Variables.h"

using namespace GameData;
using GameDataTest::MakeArea;
using GameDataTest::MakeLevel;
using GameDataTest::MakeStage;

namespace {

// Level of two areas: [ (2,1,0)=40, (1,1,1)=60 ] and [ (3,0,0)=30 ].
std::shared_ptr<Level> SmallLevel() {
    // With 10, 20 and 30 points per easy, medium and hard question, the stages are worth
    // 2*10+20=40, 10+20+30=60 and 3*10=30, so the level holds 130 points over 9 questions.
    return MakeLevel("L", {{{2, 1, 0}, {1, 1, 1}}, {{3, 0, 0}}});
}

}  // namespace

TEST(StageTest, PointsAndQuestionsFollowCountersAndConfiguration) {
    auto s = MakeStage("s", {2, 1, 1});
    // The first three arguments are the points for one easy, medium and hard question. The last
    // one asks for the counters to be reset.
    s->Configure(10, 20, 30, true);
    EXPECT_EQ(s->TotalPoints(), 2 * 10 + 20 + 30);
    EXPECT_EQ(s->TotalQuestions(), 4);
    EXPECT_FLOAT_EQ(s->Points(), 0);
    EXPECT_FLOAT_EQ(s->QuestionsAnswered(), 0);

    s->AddCorrectEasy(1);
    s->AddCorrectHard(1);
    // One easy at 10 plus one hard at 30.
    EXPECT_FLOAT_EQ(s->Points(), 40);
    s->SetComplete(true);
    // Completing the stage counts all four of its questions as answered, though only two were
    // correct.
    EXPECT_FLOAT_EQ(s->QuestionsAnswered(), 4);

    // Reconfiguring without reset keeps the counters; with reset clears them.
    s->Configure(1, 2, 3, false);
    // The kept counters are priced with the new weights: 1*1 + 1*3 = 4.
    EXPECT_FLOAT_EQ(s->Points(), 4);
    EXPECT_TRUE(s->Complete());
    s->Configure(1, 2, 3, true);
    EXPECT_FLOAT_EQ(s->Points(), 0);
    EXPECT_FALSE(s->Complete());
}

TEST(StageTest, ResetKeepsItemChoiceFillSetsIt) {
    auto s = MakeStage("s", {2, 1, 1});
    s->SetItenChoice(3);
    s->CorrectEasy = 1;
    s->SetComplete(true);
    // Reset clears the counters and the completion flag but leaves the item choice alone.
    s->Reset();
    EXPECT_EQ(s->ItenChoice(), 3);
    EXPECT_FALSE(s->Complete());
    EXPECT_FLOAT_EQ(s->CorrectEasy, 0);

    // Fill raises each counter to its question count, completes the stage and overwrites the
    // choice of 3 with 1.
    s->Fill();
    EXPECT_EQ(s->ItenChoice(), 1);
    EXPECT_TRUE(s->Complete());
    EXPECT_FLOAT_EQ(s->CorrectEasy, 2);
    EXPECT_FLOAT_EQ(s->CorrectMedium, 1);
    EXPECT_FLOAT_EQ(s->CorrectHard, 1);

    s->SetItenChoice(4);
    // Compressing a single stage must not touch the choice, unlike Fill above.
    s->CompressPoints();
    EXPECT_EQ(s->ItenChoice(), 4);
}

TEST(StageTest, DistributePointsConvertsPointsToAnswersWithinQuestionCounts) {
    // 3 easy x10, 2 medium x20, 1 hard x30 = 100 points.
    struct Case {
        float points;
        float easy, medium, hard;
    };
    // Points fill easy, then medium, then hard, and a remainder becomes a fraction of one answer.
    // For 35, 30 points fill the three easy questions and 5/20 gives 0.25 medium. For 85, 70
    // points fill easy and medium and 15/30 gives 0.5 hard.
    const Case cases[] = {
        {0, 0, 0, 0},     {20, 2, 0, 0},  {35, 3, 0.25f, 0}, {70, 3, 2, 0},
        {85, 3, 2, 0.5f}, {100, 3, 2, 1}, {250, 3, 2, 1},  // more than the stage holds never
                                                           // overfills a counter
    };
    for (const auto& c : cases) {
        // A new stage for each case keeps counters from carrying over.
        auto s = MakeStage("s", {3, 2, 1});
        s->Configure(10, 20, 30, true);
        s->DistributePoints(c.points);
        SCOPED_TRACE(c.points);
        // Distributing completes the stage even when there are 0 points to give.
        EXPECT_TRUE(s->Complete());
        EXPECT_FLOAT_EQ(s->CorrectEasy, c.easy);
        EXPECT_FLOAT_EQ(s->CorrectMedium, c.medium);
        EXPECT_FLOAT_EQ(s->CorrectHard, c.hard);
        EXPECT_LE(s->CorrectEasy, 3);
        EXPECT_LE(s->CorrectMedium, 2);
        EXPECT_LE(s->CorrectHard, 1);
        // Converting back gives the points put in, capped at the stage's worth: 250 comes back as
        // 100.
        EXPECT_FLOAT_EQ(s->Points(), std::min(c.points, 100.0f));
    }
}

TEST(AreaTest, ProgressAndCompletion) {
    auto level = SmallLevel();
    auto& area = *level->areas[0];
    EXPECT_EQ(area.TotalPoints(), 100);
    EXPECT_EQ(area.TotalQuestions(), 6);
    // No stage is complete yet, so there is nothing to count.
    EXPECT_FLOAT_EQ(area.PotentialPoints(), 0);
    EXPECT_FALSE(area.AreaInProgress());
    EXPECT_FALSE(area.IsComplete());
    EXPECT_EQ(area.GetNextStageIndex(), 0);
    EXPECT_FLOAT_EQ(area.AreaProgress(), 0);

    area.stages[0]->CorrectEasy = 1;
    area.stages[0]->SetComplete(true);
    EXPECT_TRUE(area.AreaInProgress());
    // Potential points are the full worth of completed stages, 2*10+20=40, while Points below
    // counts just the one correct easy answer.
    EXPECT_FLOAT_EQ(area.PotentialPoints(), 40);
    EXPECT_FLOAT_EQ(area.Points(), 10);
    EXPECT_FLOAT_EQ(area.QuestionsAnswered(), 3);
    // The completed stage has 3 of the area's 6 questions.
    EXPECT_FLOAT_EQ(area.QuestionProgress(), 0.5f);
    EXPECT_FLOAT_EQ(area.AreaProgress(), 0.5f);
    EXPECT_EQ(area.GetNextStageIndex(), 1);

    area.stages[1]->SetComplete(true);
    EXPECT_TRUE(area.IsComplete());
    EXPECT_FALSE(area.AreaInProgress());
    // An index of -1 means that no incomplete stage is left. The level's GetNextAreaIndex uses the
    // same value.
    EXPECT_EQ(area.GetNextStageIndex(), -1);
    EXPECT_EQ(level->GetNextAreaIndex(), 1);
    EXPECT_FALSE(level->IsComplete());
    level->areas[1]->stages[0]->SetComplete(true);
    EXPECT_EQ(level->GetNextAreaIndex(), -1);
    EXPECT_TRUE(level->IsComplete());
}

TEST(AreaTest, AreaWithoutQuestionsReportsOneWhenCompleteNeverNaN) {
    auto area = MakeArea("clean", {{0, 0, 0}});
    // A plain division would be 0/0 here, so the completion flag decides between 0 and 1.
    EXPECT_FLOAT_EQ(area->QuestionProgress(), 0);
    area->stages[0]->SetComplete(true);
    EXPECT_FLOAT_EQ(area->QuestionProgress(), 1);
    Area empty;
    // With no stages there is nothing left to complete, so an empty area counts as complete.
    EXPECT_TRUE(empty.IsComplete());
    EXPECT_FALSE(std::isnan(empty.AreaProgress()));
    EXPECT_FALSE(std::isnan(empty.QuestionProgress()));
}

TEST(AreaTest, CopyPropertiesCopiesThePairedStagesOnly) {
    auto three = MakeArea("three", {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    auto five = MakeArea("five", {{5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 0}, {5, 0, 0}});
    three->databaseId = "DB3";
    three->primaryColor = engine::Color::FromHex(0x112233);
    three->portrait = PortraitType::SmallCircle;
    five->stages[0]->CorrectEasy = 4;
    // The target has more stages than the source, so stages 0 to 2 take the source's question
    // counts while stages 3 and 4 keep their own 5 and their IDs.
    five->CopyProperties(*three);
    EXPECT_EQ(five->ID, "three");
    // The ID is copied but the database ID is not, although the source has "DB3".
    EXPECT_EQ(five->databaseId, "");
    EXPECT_EQ(five->primaryColor, three->primaryColor);
    EXPECT_EQ(five->portrait, PortraitType::SmallCircle);
    EXPECT_EQ(five->stages[0]->questionsEasy, 1);
    EXPECT_EQ(five->stages[2]->questionsEasy, 3);
    EXPECT_EQ(five->stages[3]->questionsEasy, 5);
    EXPECT_EQ(five->stages[3]->ID, "five_3");
    EXPECT_FLOAT_EQ(five->stages[0]->CorrectEasy, 4);  // counters are the player's own

    // A clone gets the look and the number of stages, but each stage is a new object without
    // questions and the area has no ID.
    auto clone = Area::NewFromClone(*three);
    EXPECT_EQ(clone->stages.size(), 3u);
    EXPECT_EQ(clone->ID, "");
    EXPECT_EQ(clone->primaryColor, three->primaryColor);
    EXPECT_EQ(clone->stages[1]->questionsEasy, 0);
    EXPECT_NE(clone->stages[1], three->stages[1]);
}

TEST(LevelTest, PointsRelativePointsAndUpdate) {
    auto level = SmallLevel();
    FloatVar relative;
    level->relativePointsObj = &relative;
    int changes = 0;
    // The handler counts notifications, so that one Update is seen to publish exactly one change.
    relative.ValueChange += Delegate<float>([&changes](const float&) { ++changes; });
    EXPECT_EQ(level->TotalPoints(), 130);
    EXPECT_EQ(level->TotalQuestions(), 9);
    level->areas[1]->stages[0]->CorrectEasy = 2;
    level->Update();
    // Two easy answers earn 20 of the level's 130 points.
    EXPECT_FLOAT_EQ(relative.Value(), 20.0f / 130.0f);
    EXPECT_EQ(changes, 1);

    // With all weights at zero the total is 0. RelativePoints must then give 0 and PointProgress 1
    // instead of dividing by zero.
    auto zero = MakeLevel("Z", {{{1, 0, 0}}}, 0, 0, 0);
    EXPECT_EQ(zero->TotalPoints(), 0);
    EXPECT_FLOAT_EQ(zero->RelativePoints(), 0);
    EXPECT_FLOAT_EQ(zero->PointProgress(), 1);
}

TEST(LevelTest, GetAreaByIdUsesIdNotDatabaseId) {
    auto level = SmallLevel();
    // The second area's database ID equals the first area's ID, so a lookup that consulted
    // database IDs could return the wrong area.
    level->areas[1]->databaseId = "L_a0";
    EXPECT_EQ(level->GetAreaById("L_a1"), level->areas[1]);
    EXPECT_EQ(level->GetAreaById("L_a0"), level->areas[0]);
    // The match is case-sensitive.
    EXPECT_EQ(level->GetAreaById("l_a1"), nullptr);
    EXPECT_EQ(level->GetAreaById("nope"), nullptr);
}

TEST(LevelTest, CompressingTheFirstTwoStagesFillsThemAndClearsTheRest) {
    auto level = MakeLevel("L", {{{2, 1, 0}, {1, 1, 1}, {2, 0, 0}}, {{3, 0, 0}, {1, 1, 0}}});
    // Earned 100 points scattered over later stages.
    level->areas[1]->stages[0]->CorrectEasy = 3;
    // The counters add up as 30 + 20 + 20 + 10 + 20 = 100.
    level->areas[1]->stages[1]->CorrectMedium = 1;
    level->areas[0]->stages[2]->CorrectEasy = 2;
    level->areas[0]->stages[1]->CorrectEasy = 1;
    level->areas[0]->stages[1]->CorrectMedium = 1;
    ASSERT_FLOAT_EQ(level->Points(), 100);  // = 40 + 60, the first two stages
    // Every stage starts complete, so the checks below show that compression also takes completion
    // away from stages that receive no points.
    for (auto& a : level->areas) {
        for (auto& s : a->stages) {
            s->SetComplete(true);
        }
    }
    // The 100 points go into the stages in order: 40 fill the first, 60 fill the second, and
    // nothing is left for the others.
    level->CompressPoints();
    const auto& a0 = *level->areas[0];
    EXPECT_TRUE(a0.stages[0]->Complete());
    EXPECT_FLOAT_EQ(a0.stages[0]->CorrectEasy, 2);
    EXPECT_FLOAT_EQ(a0.stages[0]->CorrectMedium, 1);
    EXPECT_TRUE(a0.stages[1]->Complete());
    EXPECT_FLOAT_EQ(a0.stages[1]->CorrectHard, 1);
    EXPECT_FALSE(a0.stages[2]->Complete());
    EXPECT_FLOAT_EQ(a0.stages[2]->Points(), 0);
    for (const auto& s : level->areas[1]->stages) {
        EXPECT_FALSE(s->Complete());
        EXPECT_FLOAT_EQ(s->Points(), 0);
    }
    EXPECT_FLOAT_EQ(level->Points(), 100);
    EXPECT_EQ(level->areas[0]->GetNextStageIndex(), 2);

    level->Reset();
    // A completed stage without points checks that completion alone does not survive compression.
    level->areas[0]->stages[0]->SetComplete(true);
    level->CompressPoints();  // nothing earned: the whole level is cleared
    EXPECT_EQ(level->areas[0]->GetNextStageIndex(), 0);
    EXPECT_FALSE(level->areas[0]->stages[0]->Complete());
}

TEST(LevelTest, CompressionKeepsEarnedPointsAndCountersInRange) {
    // 90 points: fill stage 0 (40), then 50 into stage 1 = 1 easy + 1 medium + 20/30 hard.
    auto level = MakeLevel("L", {{{2, 1, 0}, {1, 1, 1}}, {{3, 0, 0}}});
    // Fill sets the item choice of each stage to 1 and Reset then clears the counters, which
    // leaves that choice as the trace checked at the end.
    level->Fill();
    level->Reset();
    level->areas[1]->stages[0]->CorrectEasy = 3;
    level->areas[0]->stages[0]->CorrectMedium = 1;
    level->areas[0]->stages[1]->CorrectHard = 1;
    level->areas[0]->stages[1]->CorrectEasy = 1;
    // 30 in the second area plus 20 + 30 + 10 in the first.
    ASSERT_FLOAT_EQ(level->Points(), 90);
    level->CompressPoints();
    const auto& s1 = *level->areas[0]->stages[1];
    EXPECT_TRUE(s1.Complete());
    EXPECT_FLOAT_EQ(s1.CorrectEasy, 1);
    EXPECT_FLOAT_EQ(s1.CorrectMedium, 1);
    // The thirds are not exact in floating point, hence a tolerance here and on the level's total.
    EXPECT_NEAR(s1.CorrectHard, 20.0f / 30.0f, 1e-6);
    EXPECT_LE(s1.CorrectHard, 1);
    EXPECT_NEAR(level->Points(), 90, 1e-4);
    EXPECT_FALSE(level->areas[1]->stages[0]->Complete());
    EXPECT_EQ(level->areas[1]->stages[0]->ItenChoice(), 1);  // Fill's choice outlives Reset
}
