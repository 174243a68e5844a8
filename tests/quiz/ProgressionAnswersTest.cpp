// Answers scored by the progression only while it is active.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "quiz/ProgressionAnswers.h"
#include "tests/gamedata/ProgressionRig.h"
#include "tests/gamedata/TreeBuilders.h"

namespace {

using Quiz::QuestionResult;

// The arguments 10, 20 and 30 are the points for an easy, a medium and a hard answer, as the cases
// below show.
std::vector<std::shared_ptr<GameData::Level>> Levels() {
    std::vector<std::shared_ptr<GameData::Level>> levels;
    for (int i = 0; i < 4; ++i) {
        levels.push_back(
            GameDataTest::MakeLevel("L" + std::to_string(i), {{{2, 1, 1}}}, 10, 20, 30, 0.65f));
    }
    return levels;
}

// Leaves Points and TotalPoints untouched, so whatever they hold after a rise was written by the
// progression.
Quiz::QuestionResultPtr Answer(QuestionResult::Type type, std::optional<std::string> difficulty) {
    auto question = std::make_shared<AwsApi::Questions::BooleanQuestion>();
    question->Difficulty = std::move(difficulty);
    auto result = std::make_shared<QuestionResult>();
    result->Result = type;
    result->Question = question;
    return result;
}

TEST(ProgressionAnswersTest, ScoresEachAnswerWhileTheProgressionIsActiveOnly) {
    QuizProgressionVar quizProgression;
    // Built after the channel and before the rig that gets its address, so at the end the rig goes
    // first and the channel last.
    Quiz::ProgressionAnswers answers(quizProgression);
    GameDataTest::ProgressionRig rig(Levels(), &answers);
    rig.Load(0, 0, 0);
    auto stage = rig.progress.stage.Value();
    auto history = std::make_shared<Quiz::QuestionResultList>();

    // TotalPoints is what the difficulty is worth even when the answer is wrong, and Points is
    // what was earned: a wrong hard answer gives 0 of 30.
    const struct {
        QuestionResult::Type type;
        std::optional<std::string> difficulty;
        float points, total;
    } cases[] = {
        {QuestionResult::Type::Correct, "Medium", 20, 20},
        {QuestionResult::Type::Incorrect, "Hard", 0, 30},
        {QuestionResult::Type::TimeOut, "Easy", 0, 10},
        {QuestionResult::Type::Correct, std::nullopt, 10, 10},  // no difficulty: easy
    };
    for (const auto& c : cases) {
        auto result = Answer(c.type, c.difficulty);
        // Listeners run inside Rise and write into the shared result, so the points can be read on
        // the next line.
        quizProgression.Rise(result, history);
        EXPECT_FLOAT_EQ(result->Points, c.points);
        EXPECT_FLOAT_EQ(result->TotalPoints, c.total);
    }
    quizProgression.Rise(nullptr, history);  // nothing to score
    EXPECT_FLOAT_EQ(stage->CorrectMedium, 1);
    EXPECT_FLOAT_EQ(stage->CorrectEasy, 1);
    EXPECT_FLOAT_EQ(stage->CorrectHard, 0);
    // 20 for the medium answer and 10 for the one without difficulty; the wrong and timed-out
    // answers add nothing.
    EXPECT_EQ(rig.progress.stagePoints.Value(), 30);

    // Disabled, the progression no longer follows the quiz.
    rig.progression->gameObject().SetActive(false);
    EXPECT_TRUE(quizProgression.OnRise.Empty());
    auto ignored = Answer(QuestionResult::Type::Correct, "Hard");
    quizProgression.Rise(ignored, history);
    EXPECT_FLOAT_EQ(ignored->Points, 0);
    EXPECT_FLOAT_EQ(ignored->TotalPoints, 0);
    EXPECT_FLOAT_EQ(stage->CorrectHard, 0);

    // Enabled again, each answer counts once.
    rig.progression->gameObject().SetActive(true);
    rig.Load(0, 0, 0);
    // Fetched again after the load, so the counter checked below belongs to the stage now in use.
    stage = rig.progress.stage.Value();
    quizProgression.Rise(Answer(QuestionResult::Type::Correct, "Hard"), history);
    EXPECT_FLOAT_EQ(stage->CorrectHard, 1);
    // Switching off and on must leave one subscription; a second would score each answer twice.
    EXPECT_EQ(quizProgression.OnRise.Count(), 1u);
}

}  // namespace
