/*
 * Runs one quiz at a time, switching between Idle and InGame. InitGame takes the lists,
 * StartQuestion removes the front question and gives it to the presenter for its type, and
 * OnResultUIHide moves on to the next one or to EndQuiz. A result has to reach OnQuestionResult
 * before its feedback hides, since hiding the last one publishes the collected results. Questions
 * are erased from the very sequences passed in, so other holders of those pointers see them
 * shrink.
 */
#include "quiz/Core.h"

#include "framework/Invoker.h"
#include "quiz/PictureRegistry.h"

namespace Quiz {

using AwsApi::Questions::BooleanQuestion;
using AwsApi::Questions::CardsQuestion;
using AwsApi::Questions::ConceptQuestion;
using AwsApi::Questions::ImageQuestion;
using AwsApi::Questions::ObjectiveQuestion;

void Core::Awake() {
    BuildPresenterMap();
    if (!questionResults) {
        questionResults = std::make_shared<QuestionResultList>();
    }
}

// The pointers are copied once, so a presenter wired after the first call is not found. One left
// null is stored as null and its kind counts as not showable.
void Core::BuildPresenterMap() {
    if (mapBuilt_) {
        return;
    }
    mapBuilt_ = true;
    presenters_[typeid(BooleanQuestion)] = questionTrueFalse;
    presenters_[typeid(ObjectiveQuestion)] = questionObjective;
    presenters_[typeid(ImageQuestion)] = questionImageObjective;
    presenters_[typeid(CardsQuestion)] = questionCards;
    presenters_[typeid(ConceptQuestion)] = questionCorrelation;
}

void Core::OnEnable() {
    SetState(State::Idle);
    if (questionListInit) {
        subscriptions_.Add(
            questionListInit->ValueSet,
            Delegate<AwsApi::Questions::QuestionSequencePtr,
                     AwsApi::Questions::QuestionSequencePtr>::Bind<&Core::InitGame>(this));
    }
    if (onResultHide) {
        subscriptions_.Add(onResultHide->Event, Delegate<>::Bind<&Core::OnResultUIHide>(this));
    }
}

void Core::OnDisable() {
    subscriptions_.Clear();
}

// A wired variable wins over state_, so a write to it from elsewhere changes what the session does
// next.
Core::State Core::CurrentState() const {
    return state ? static_cast<State>(state->Value()) : state_;
}

void Core::SetState(State value) {
    state_ = value;
    if (state) {
        state->Value(static_cast<std::int32_t>(value));
    }
}

void Core::HideAll() {
    // The casts give the braced list a single element type; with mixed pointer types it could not
    // be deduced.
    for (QuestionBaseUI* p : {static_cast<QuestionBaseUI*>(questionTrueFalse),
                              static_cast<QuestionBaseUI*>(questionObjective),
                              static_cast<QuestionBaseUI*>(questionImageObjective), questionCards,
                              questionCorrelation}) {
        if (p) {
            p->HideImd();
        }
    }
    currentQuestionBaseUI = nullptr;
}

void Core::InitGame(const AwsApi::Questions::QuestionSequencePtr& questionList,
                    const AwsApi::Questions::QuestionSequencePtr& extras) {
    // Lists that arrive during a quiz are ignored, and the running quiz goes on.
    if (CurrentState() != State::Idle) {
        return;
    }
    BuildPresenterMap();
    if (!questionResults) {
        questionResults = std::make_shared<QuestionResultList>();
    }
    HideAll();
    ++quizNumber_;
    SetState(State::InGame);
    questionsQueue = questionList;
    questionsQueueExtra = extras;
    // EndQuiz publishes this same list object, not a copy, so clearing it also empties the results
    // of the previous quiz for anyone still holding them.
    questionResults->clear();
    // Raised before StartQuestion removes the first question, so listeners can still read the full
    // length of the queue.
    if (gameStart) {
        gameStart->Rise();
    }
    if (questionsQueue && !questionsQueue->empty()) {
        StartQuestion();
    } else {
        // Only the quiz that asked is ended, even if it ended some other way meanwhile.
        std::weak_ptr<int> alive = alive_;
        const std::uint64_t quiz = quizNumber_;
        Invoker::Delayed(
            Invokable([this, alive, quiz] {
                // The expiry test comes first because `this` may be gone by now. The number ties
                // the call to its quiz: if quiz 1 is abandoned the counter becomes 2, and the call
                // that captured 1 does nothing.
                if (!alive.expired() && quiz == quizNumber_ && CurrentState() == State::InGame) {
                    EndQuiz();
                }
            }),
            1.0f, 1, UpdateMode::Normal);
    }
}

void Core::StartQuestion() {
    if (!questionsQueue || questionsQueue->empty()) {
        EndQuiz();
        return;
    }
    auto question = questionsQueue->front();
    questionsQueue->erase(questionsQueue->begin());
    auto presenterOf = [this](const AwsApi::Questions::QuestionPtr& q) -> QuestionBaseUI* {
        if (!q) {
            return nullptr;
        }
        // typeid needs the dereferenced record to give its runtime type; on the pointer it would
        // name the pointer class. The match is exact, so a subclass of a known question is not
        // found.
        const AwsApi::Questions::BasicQuestion& record = *q;
        auto it = presenters_.find(std::type_index(typeid(record)));
        return it != presenters_.end() ? it->second : nullptr;
    };
    PictureRegistry* registry = PictureRegistry::Current();
    const bool ready = !question || !registry || registry->QuestionAssetsReady(*question);
    // One spare is taken, without asking whether its own pictures are ready. With no spare left,
    // the unready question is shown after all.
    if (!ready && questionsQueueExtra && !questionsQueueExtra->empty()) {
        // The question that was not ready is dropped from this quiz.
        question = questionsQueueExtra->front();
        questionsQueueExtra->erase(questionsQueueExtra->begin());
    }
    // A kind this screen cannot show counts like a question whose pictures are
    // missing, so the quiz keeps the length it announced while spares last.
    while (question && !presenterOf(question) && questionsQueueExtra &&
           !questionsQueueExtra->empty()) {
        question = questionsQueueExtra->front();
        questionsQueueExtra->erase(questionsQueueExtra->begin());
    }
    currentQuestionBase = question;
    QuestionBaseUI* presenter = presenterOf(question);
    // Nothing can show this question, so it is passed over without a result. The call comes back
    // to StartQuestion while questions remain, and ends because each round removes one.
    if (!presenter) {
        OnResultUIHide();
        return;
    }
    currentQuestionBaseUI = presenter;
    presenter->InitQuestion(question);
}

void Core::OnQuestionResult(const QuestionResultPtr& result) {
    if (CurrentState() != State::InGame || !result) {
        return;
    }
    if (questionResult) {
        questionResult->Value(result);
    }
    // Raised before the result is appended: for the third answer, listeners get that result and a
    // list of the two earlier ones.
    if (quizProgression) {
        quizProgression->Rise(result, questionResults);
    }
    questionResults->push_back(result);
}

void Core::OnResultUIHide() {
    // A feedback screen that hides after the quiz has ended must not end it twice.
    if (CurrentState() != State::InGame) {
        return;
    }
    if (questionsQueue && !questionsQueue->empty()) {
        StartQuestion();
    } else {
        EndQuiz();
    }
}

// The question on show has already left the queue, so this is false while the last one is
// displayed.
bool Core::HasQuestionsLeft() const {
    return CurrentState() == State::InGame && questionsQueue && !questionsQueue->empty();
}

void Core::AbandonQuiz() {
    if (CurrentState() != State::InGame) {
        return;
    }
    // A later delayed end belongs to no quiz now.
    ++quizNumber_;
    HideAll();
    currentQuestionBase = nullptr;
    questionsQueue = nullptr;
    questionsQueueExtra = nullptr;
    SetState(State::Idle);
}

void Core::EndQuiz() {
    HideAll();
    // Idle is set before any event goes out, so a listener that starts a new quiz at once is not
    // turned away by InitGame.
    SetState(State::Idle);
    if (noQuestions && questionResults->empty()) {
        noQuestions->Rise();
        return;
    }
    auto quizResult = std::make_shared<QuizResult>();
    quizResult->QuestionResults = questionResults;
    // The result is stored before gameEnd is raised, so listeners to the end can read it.
    if (gameResult) {
        gameResult->Value(quizResult);
    }
    if (gameEnd) {
        gameEnd->Rise();
    }
}

}  // namespace Quiz
