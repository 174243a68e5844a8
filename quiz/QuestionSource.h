#pragma once
// Where the selection takes the downloaded questions from. The question repository
// (backend) fulfils it, so the quiz engine does not depend on the cloud side.
#include "quiz/Questions.h"

namespace Quiz {

class QuestionSource {
public:
    virtual ~QuestionSource() = default;
    // Every received question, one kind after another in the source's order.
    virtual AwsApi::Questions::QuestionSequence AllQuestions() const = 0;

protected:
    QuestionSource() = default;
};

}  // namespace Quiz
