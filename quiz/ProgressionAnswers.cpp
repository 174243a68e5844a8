/*
 * Subscribes a game progression to the quiz progression event and can remove it again. On a rise,
 * the delegate hands correctness and difficulty to the progression and writes the returned points
 * into the shared result object. Follow and Unfollow must use the same target and key, or the
 * removal would not match.
 */
#include "quiz/ProgressionAnswers.h"

#include <string>

#include "gamedata/GameProgression.h"

namespace Quiz {

namespace {

using Listener = Delegate<QuestionResultPtr, QuestionResultListPtr>;

// The operation key of a progression's subscription: with the progression as the
// target, Unfollow finds it again without keeping the delegate.
constexpr char SCORES = 0;

Listener ScoreWith(GameData::GameProgression& progression) {
    // The progression is captured by reference, so it has to be unfollowed before it is destroyed.
    return Listener(&progression, &SCORES,
                    [&progression](const QuestionResultPtr& result, const QuestionResultListPtr&) {
                        if (!result) {
                            return;
                        }
                        // A time-out counts as not right, the same as an incorrect answer.
                        const bool right = result->Result == QuestionResult::Type::Correct;
                        std::string difficulty;
                        if (result->Question && result->Question->Difficulty) {
                            difficulty = *result->Question->Difficulty;
                        }
                        const auto score = progression.OnQuizProgression(right, difficulty);
                        result->Points = score.Points;
                        result->TotalPoints = score.TotalPoints;
                    });
}

}  // namespace

void ProgressionAnswers::Follow(GameData::GameProgression& progression) {
    quizProgression_.OnRise += ScoreWith(progression);
}

void ProgressionAnswers::Unfollow(GameData::GameProgression& progression) {
    quizProgression_.OnRise -= Listener(&progression, &SCORES, {});
}

}  // namespace Quiz
