/*
 * Adds each finished quiz to the shared counters and derives the ratios from them. Awake builds
 * the lookup by category name that OnQuizResult uses to find where an answer belongs. OnQuizResult
 * raises the counters answer by answer, then CrunchData recomputes the ratios. As ratios come from
 * the counters alone, CrunchData is also enough after player data is loaded.
 */
#include "quiz/Statistics.h"

#include "engine/platform/Log.h"
#include "framework/RequiredWires.h"

namespace {
// An unwired variable reads as 0 and swallows writes, so a missing channel stops only its own
// figure.
std::int32_t Read(const IntVar* v) {
    return v ? v->Value() : 0;
}
float Read(const FloatVar* v) {
    return v ? v->Value() : 0.0f;
}
void Write(IntVar* v, std::int32_t value) {
    if (v) {
        v->Value(value);
    }
}
void Write(FloatVar* v, float value) {
    if (v) {
        v->Value(value);
    }
}
float Ratio(float part, float whole) {
    // Before the first answer the whole is 0; returning 0 keeps NaN out of the shared variables.
    return whole == 0 ? 0.0f : part / whole;
}
}  // namespace

void Statistics::QuestionsCaterogires::Init() {
    Write(questionsAnswered, 0);
    Write(questionsCorrect, 0);
    Write(questionsCorrectRelative, 0.0f);
}

// From 3 right of 4, a right answer leads to 4 of 5 and a ratio of 0.8, a wrong one to 3 of 5 and
// 0.6.
void Statistics::QuestionsCaterogires::Add(bool correct) {
    Write(questionsAnswered, Read(questionsAnswered) + 1);
    if (correct) {
        Write(questionsCorrect, Read(questionsCorrect) + 1);
    }
    Crunch();
}

void Statistics::QuestionsCaterogires::Crunch() {
    Write(questionsCorrectRelative, Ratio(static_cast<float>(Read(questionsCorrect)),
                                          static_cast<float>(Read(questionsAnswered))));
}

void Statistics::Awake() {
    catDic.clear();
    for (auto& category : categories) {
        category.Init();
        // The pointer leads into the vector, so adding or removing categories later would leave it
        // dangling. Of two categories with the same name, the later one gets the answers.
        catDic[category.name] = &category;
    }
}

void Statistics::OnEnable() {
    RequireWires("Statistics", {{"quizResult", quizResult}});
    // The counters may already hold values, so the ratios are brought into line before any event
    // arrives.
    CrunchData();
    for (auto& category : categories) {
        category.Crunch();
    }
    if (onPlayerDataLoaded) {
        subscriptions_.Add(onPlayerDataLoaded->Event,
                           Delegate<>::Bind<&Statistics::CrunchData>(this));
    }
    if (quizResult) {
        subscriptions_.Add(
            quizResult->ValueSet,
            Delegate<std::shared_ptr<Quiz::QuizResult>>::Bind<&Statistics::OnQuizResult>(this));
    }
}

void Statistics::OnDisable() {
    subscriptions_.Clear();
}

void Statistics::OnQuizResult(const std::shared_ptr<Quiz::QuizResult>& result) {
    if (!result || !result->QuestionResults) {
        CrunchData();
        return;
    }
    for (const auto& r : *result->QuestionResults) {
        if (!r) {
            continue;
        }
        const bool correct = r->Result == Quiz::QuestionResult::Type::Correct;
        // Totals count an answer even when its category is missing or unknown, so they can exceed
        // the sum over the categories.
        Write(totalQuestionsAnswered, Read(totalQuestionsAnswered) + 1);
        if (correct) {
            Write(totalQuestionsCorrect, Read(totalQuestionsCorrect) + 1);
        }
        const std::string id = r->Question ? r->Question->IdText() : std::string();
        // The conditional yields a temporary, which this reference keeps alive for the rest of the
        // loop body.
        const auto& c = r->Question ? r->Question->Category : std::optional<std::string>();
        if (!c || c->empty()) {
            engine::Log::Warning("Queston " + id +
                                 " don't have a category. All questions need to be in a category.");
        } else if (auto it = catDic.find(*c); it != catDic.end()) {
            it->second->Add(correct);
        } else {
            engine::Log::Warning(
                "Question " + id +
                " don't have a known category, verify if the category setup and name are correct");
        }
        Write(totalTime, Read(totalTime) + r->TotalTime);
        Write(answeredTime, Read(answeredTime) + r->TimeLeft);
        Write(totalPoints, Read(totalPoints) + r->TotalPoints);
        Write(gotPoints, Read(gotPoints) + r->Points);
    }
    // The overall ratios need just one update, after the last answer.
    CrunchData();
}

void Statistics::CrunchData() {
    Write(questionsCorrectRelative, Ratio(static_cast<float>(Read(totalQuestionsCorrect)),
                                          static_cast<float>(Read(totalQuestionsAnswered))));
    for (auto& category : categories) {
        category.Crunch();
    }
    Write(relativeTime, Ratio(Read(answeredTime), Read(totalTime)));
    Write(relativePoints, Ratio(Read(gotPoints), Read(totalPoints)));
}
