#pragma once
// The quiz session's progression event as the game progression follows it: each
// answer is scored into the current stage, and what it was worth goes back into
// the answer's result before anyone shows it.
#include "gamedata/AnswerFeed.h"
#include "quiz/QuizAssets.h"

namespace Quiz {

class ProgressionAnswers : public GameData::AnswerFeed {
public:
    explicit ProgressionAnswers(QuizProgressionVar& quizProgression)
        : quizProgression_(quizProgression) {}

    void Follow(GameData::GameProgression& progression, Subscriptions& subscriptions) override;

private:
    QuizProgressionVar& quizProgression_;
};

}  // namespace Quiz
