/*
 * Takes each answer report that QuizBridge delivers and hands it to the shell's SaveAnswerAsync
 * one frame later. The report is copied into the delayed step, while the shell, the state and the
 * city are read only when that step runs.
 */
#include "backend/AWSQuestionResult.h"

#include "backend/AWSShell.h"
#include "backend/Aws.h"
#include "framework/FrameSkipper.h"
#include "framework/RequiredWires.h"

void AWSQuestionResult::OnEnable() {
    RequireWires("AWSQuestionResult",
                 {{"awsObj", awsObj}, {"questionResultObj", questionResultObj}});
    if (questionResultObj) {
        QuizBridge::SubscribeAnswers(
            subscriptions_, *questionResultObj,
            [this](const QuizBridge::AnswerReport& r) { OnQuestionResult(r); });
    }
}

void AWSQuestionResult::OnDisable() {
    subscriptions_.Clear();
}

void AWSQuestionResult::OnQuestionResult(const QuizBridge::AnswerReport& report) {
    // The question was taken from the result now; the send waits one frame.
    FrameSkipper::Skip(
        [this, report] {
            const auto shell = awsObj ? awsObj->Value() : nullptr;
            if (!shell) {
                return;
            }
            // scoreNow, when the report has one, is asked at this moment, so the record can hold a
            // newer score than report.score. The timestamp is also that of the send.
            shell->SaveAnswerAsync(
                report.qType, report.qId, report.qLevel, report.qDifficulty, report.isCorrect,
                state ? state->Value() : std::string(), city ? city->Value() : std::string(),
                report.scoreNow ? report.scoreNow() : report.score,
                NuvBackend::Aws::UnixTimestamp(), report.timeUsed, report.chosenAnswer);
        },
        1);
}
