#pragma once
// The questions of a stage's quiz, read from the question tables through the
// backend: a stand-in until the question repository and its sorter are part of the
// game. True/false statements of the area and level, in a fixed order.
#include <cstddef>
#include <functional>
#include <string>

#include "backend/Aws.h"
#include "quiz/Questions.h"

namespace app {

struct StageQuestionRequest {
    std::string areaId;  // the area's database id; empty: any area
    int level = 1;
    std::size_t count = 3;
};

// The callback runs on the main thread; an empty list when the table cannot be read
// or has nothing that fits (the reason is in the log).
void LoadStageQuestions(NuvBackend::Aws& aws, const StageQuestionRequest& request,
                        std::function<void(AwsApi::Questions::QuestionSequencePtr)> done);

// One stored true/false item as a question; null when it lacks its text or answer.
std::shared_ptr<AwsApi::Questions::BooleanQuestion> BooleanQuestionFromItem(
    const dynamo::Item& item);

}  // namespace app
