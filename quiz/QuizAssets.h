#pragma once
// The shared assets the quiz engine talks through: the lists that start a quiz,
// each question's result, the running progression and the finished quiz.
#include <memory>

#include "framework/DomainVariable.h"
#include "framework/SubscriberList.h"
#include "framework/Variables.h"
#include "quiz/QuestionResult.h"
#include "quiz/Questions.h"

// Framework assets (no namespace, like the other variable and event assets).

// Event asset carrying the main and spare question lists of a new quiz. The
// lists are handed over, not copied; either may be absent (null).
class QuestionList {
public:
    SubscriberList<AwsApi::Questions::QuestionSequencePtr, AwsApi::Questions::QuestionSequencePtr>
        ValueSet;
    void SetLists(const AwsApi::Questions::QuestionSequencePtr& questionList,
                  const AwsApi::Questions::QuestionSequencePtr& extrasList) const {
        ValueSet.Raise(questionList, extrasList);
    }
};

// Event asset raised with each result and the list of the results before it.
class QuizProgressionVar {
public:
    SubscriberList<Quiz::QuestionResultPtr, Quiz::QuestionResultListPtr> OnRise;
    void Rise(const Quiz::QuestionResultPtr& currentQuestion,
              const Quiz::QuestionResultListPtr& answeredQuestions) const {
        OnRise.Raise(currentQuestion, answeredQuestions);
    }
};

class QuestionResultVar : public DomainVariable<Quiz::QuestionResultPtr> {
public:
    using DomainVariable::DomainVariable;
    using DomainVariable::operator=;
};

class QuizResultVar : public ObjectVar<Quiz::QuizResult> {
public:
    using ObjectVar::ObjectVar;
    using ObjectVar::operator=;
};
