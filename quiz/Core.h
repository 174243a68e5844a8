#pragma once
// The quiz session: takes the lists of a new quiz, shows each question through the
// presenter of its kind, swaps in a spare when a question's pictures are not on the
// device, announces every result and, when the list is used up, the whole quiz.
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "framework/Callbacks.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "quiz/ImageObjective.h"
#include "quiz/Objective.h"
#include "quiz/QuestionBaseUI.h"
#include "quiz/QuizAssets.h"
#include "quiz/TrueFalse.h"

namespace Quiz {

class Core : public engine::Component {
public:
    enum class State : std::int32_t { Idle = 0, InGame = 1 };

    TrueFalse* questionTrueFalse = nullptr;
    Objective* questionObjective = nullptr;
    ImageObjective* questionImageObjective = nullptr;
    // The card and correlation presenters, wired by the screens that have them.
    QuestionBaseUI* questionCards = nullptr;
    QuestionBaseUI* questionCorrelation = nullptr;
    QuestionBaseUI* currentQuestionBaseUI = nullptr;
    AwsApi::Questions::QuestionSequencePtr questionsQueue;
    AwsApi::Questions::QuestionSequencePtr questionsQueueExtra;
    AwsApi::Questions::QuestionPtr currentQuestionBase;
    Callback* gameStart = nullptr;
    QuizResultVar* gameResult = nullptr;
    Callback* gameEnd = nullptr;
    // Optional. When wired, a quiz that ends without a single question shown raises
    // this instead of the result and the end: no stage is done by a quiz not played.
    Callback* noQuestions = nullptr;
    QuestionResultListPtr questionResults;
    QuestionResultVar* questionResult = nullptr;
    QuizProgressionVar* quizProgression = nullptr;
    Callback* onResultHide = nullptr;
    QuestionList* questionListInit = nullptr;
    IntVar* state = nullptr;

    void InitGame(const AwsApi::Questions::QuestionSequencePtr& questionList,
                  const AwsApi::Questions::QuestionSequencePtr& extras);
    void OnQuestionResult(const QuestionResultPtr& result);
    void OnResultUIHide();
    // True while a question of this quiz is still to come, so the page after an answer
    // knows whether it was the last one.
    bool HasQuestionsLeft() const;
    // The player left: the question on show goes without a result, and the quiz ends
    // without its result or its end, so nothing of it is counted or reported.
    void AbandonQuiz();

    // The session state, whether or not a state variable is wired.
    State CurrentState() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartQuestion();
    void EndQuiz();
    void HideAll();
    void SetState(State value);
    void BuildPresenterMap();

    std::unordered_map<std::type_index, QuestionBaseUI*> presenters_;
    bool mapBuilt_ = false;
    State state_ = State::Idle;
    std::uint64_t quizNumber_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Subscriptions subscriptions_;
};

}  // namespace Quiz
