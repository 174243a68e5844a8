/*
 * Keeps two kinds of figures, overall and per category: counters that grow with each quiz result,
 * and ratios that are recomputed from them and never added to. The variables belong to others;
 * this component holds plain pointers and skips null ones.
 */
#pragma once
// The player's running answer statistics, kept in shared variables that the
// statistics screens follow and the save blob stores.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "quiz/QuizAssets.h"

class Statistics : public engine::Component {
public:
    class QuestionsCaterogires {
    public:
        std::string name;
        IntVar* questionsAnswered = nullptr;
        IntVar* questionsCorrect = nullptr;
        // A fraction, not a percentage: 3 right of 4 gives 0.75.
        FloatVar* questionsCorrectRelative = nullptr;

        // Sets all three figures to zero; Awake calls it for each category.
        void Init();
        void Add(bool correct);
        void Crunch();
    };

    // Optional; its event reruns CrunchData.
    Callback* onPlayerDataLoaded = nullptr;
    QuizResultVar* quizResult = nullptr;
    IntVar* totalQuestionsAnswered = nullptr;
    IntVar* totalQuestionsCorrect = nullptr;
    FloatVar* questionsCorrectRelative = nullptr;
    FloatVar* totalTime = nullptr;
    FloatVar* answeredTime = nullptr;
    FloatVar* relativeTime = nullptr;
    FloatVar* totalPoints = nullptr;
    FloatVar* gotPoints = nullptr;
    FloatVar* relativePoints = nullptr;
    std::vector<QuestionsCaterogires> categories;
    // Filled in Awake from the categories' names; it owns nothing.
    std::unordered_map<std::string, QuestionsCaterogires*> catDic;

    void OnQuizResult(const std::shared_ptr<Quiz::QuizResult>& result);
    void CrunchData();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};
