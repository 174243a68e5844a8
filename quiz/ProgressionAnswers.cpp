/*
 * Scores each answer as the session's progression event is raised, and writes the points back into
 * the same shared result object, where later readers find them.
 */
#include "quiz/ProgressionAnswers.h"

#include <string>

#include "framework/Subscriptions.h"
#include "gamedata/GameProgression.h"

namespace Quiz {

void ProgressionAnswers::Follow(GameData::GameProgression& progression,
                                Subscriptions& subscriptions) {
    // The handler keeps a reference to progression, which must therefore outlive the subscription.
    subscriptions.Add(quizProgression_.OnRise, [&progression](const QuestionResultPtr& result,
                                                              const QuestionResultListPtr&) {
        if (!result) {
            return;
        }
        const bool right = result->Result == QuestionResult::Type::Correct;
        // Stays empty when the question or its difficulty is absent.
        std::string difficulty;
        if (result->Question && result->Question->Difficulty) {
            difficulty = *result->Question->Difficulty;
        }
        const auto score = progression.OnQuizProgression(right, difficulty);
        result->Points = score.Points;
        result->TotalPoints = score.TotalPoints;
    });
}

}  // namespace Quiz
