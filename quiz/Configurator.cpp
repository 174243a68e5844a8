/*
 * Draws the next quiz when a login or a quiz end comes in, and keeps its two lists until the start
 * event passes them on. The draw takes its counts from the current stage and narrows them by
 * level, area and campaign. Because the start event draws nothing itself, a preparation has to run
 * before it.
 */
#include "quiz/Configurator.h"

#include "engine/platform/Log.h"
#include "framework/RequiredWires.h"
#include "gamedata/StoreEvent.h"
#include "quiz/PictureRegistry.h"

namespace Quiz {

void Configurator::OnEnable() {
    RequireWires("Configurator",
                 {{"questionsSorter", questionsSorter}, {"questionList", questionList}});
    if (onQuizInit) {
        subscriptions_.Add(onQuizInit->Event, Delegate<>::Bind<&Configurator::OnQuizInit>(this));
    }
    if (onQuizEnd) {
        subscriptions_.Add(onQuizEnd->Event, Delegate<>::Bind<&Configurator::OnQuizEnd>(this));
    }
}

void Configurator::OnDisable() {
    subscriptions_.Clear();
}

// A login takes the same path as a quiz end; a null player leaves the lists as they were.
void Configurator::OnLogin(const std::shared_ptr<const void>& player) {
    if (player) {
        OnQuizEnd();
    }
}

void Configurator::OnQuizEnd() {
    if (!questionsSorter || !currentStage || !currentStage->Value()) {
        engine::Log::Warning("Configurator: no stage to prepare a quiz for");
        return;
    }
    const auto stage = currentStage->Value();
    const std::int32_t easy = stage->questionsEasy;
    const std::int32_t medium = stage->questionsMedium;
    const std::int32_t hard = stage->questionsHard;

    // Stays unset when there is no area or its id is blank, so the sorter gets "no area" and not
    // an empty id.
    std::optional<std::string> area;
    if (currentArea && currentArea->Value() && !currentArea->Value()->databaseId.empty()) {
        area = currentArea->Value()->databaseId;
    }
    std::optional<std::string> campaign;
    // Zero means no campaign is running. An exception here costs only the campaign: the quiz is
    // still drawn without it.
    if (currentStoreEvent && currentStoreEvent->Value() != 0) {
        try {
            if (auto running = currentStoreEvent->Get<GameData::StoreEvent>();
                running && !running->databaseId.empty()) {
                campaign = running->databaseId;
            }
        } catch (const std::exception& e) {
            engine::Log::Warning(std::string("Configurator: the running campaign is unusable: ") +
                                 e.what());
        }
    }

    AwsApi::Questions::QuestionSequence spare;
    const std::int32_t level = currentLevelIndex ? currentLevelIndex->Value() : 0;
    questions = std::make_shared<AwsApi::Questions::QuestionSequence>(
        questionsSorter->GetQuestionSequenceNew(easy, medium, hard, level, spare, area, campaign));
    extras = std::make_shared<AwsApi::Questions::QuestionSequence>(std::move(spare));
    if (questions->empty()) {
        // Nothing to play: the stage keeps its counts and its completion.
        engine::Log::Info("Configurator: no questions for the current stage");
        return;
    }
    stage->Reset();  // played from zero
    // Only the main list is preloaded, not the spares.
    if (auto* registry = PictureRegistry::Current()) {
        registry->Preload(*questions);
    }
}

// Before the first draw both pointers are null, which Core::InitGame accepts as an empty quiz.
void Configurator::OnQuizInit() {
    if (questionList) {
        questionList->SetLists(questions, extras);
    }
}

}  // namespace Quiz
