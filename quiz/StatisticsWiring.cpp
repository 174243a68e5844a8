/*
 * Attaches a Statistics component to an object and points its fields at the given channels, so
 * counting writes straight into them.
 */
#include "quiz/StatisticsWiring.h"

namespace Quiz {

Statistics& AddStatistics(engine::SceneObject& object, GameData::StatisticsChannels& stats,
                          QuizResultVar& quizResult, Callback* dataLoaded) {
    using Channels = GameData::StatisticsChannels;
    auto& s = object.AddComponent<Statistics>();
    s.onPlayerDataLoaded = dataLoaded;
    // Only addresses are kept, so the channels and the quiz result must outlive the component.
    s.quizResult = &quizResult;
    s.totalQuestionsAnswered = &stats.answered;
    s.totalQuestionsCorrect = &stats.correct;
    s.questionsCorrectRelative = &stats.correctRelative;
    s.totalTime = &stats.totalTime;
    s.answeredTime = &stats.answeredTime;
    s.relativeTime = &stats.relativeTime;
    s.totalPoints = &stats.totalPoints;
    s.gotPoints = &stats.gotPoints;
    s.relativePoints = &stats.relativePoints;
    // Answers are matched by exact name, so these constants must equal the questions' category
    // text.
    for (auto [name, category] : {std::pair{Channels::DISCERNMENT, &stats.discernment},
                                  std::pair{Channels::OBSERVATION, &stats.observation},
                                  std::pair{Channels::MEMORY, &stats.memory}}) {
        // The values follow the member order of QuestionsCaterogires; swapping answered and
        // correct would still compile.
        s.categories.push_back(
            {name, &category->answered, &category->correct, &category->relative});
    }
    return s;
}

}  // namespace Quiz
