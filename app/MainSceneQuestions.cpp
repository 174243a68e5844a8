// The question road: the repository scans the question tables, the selection
// keeps the pool (and its cache file), the pictures are registered and fetched,
// and the configurator prepares each stage's quiz ahead of time.
#include "app/BundledPictures.h"
#include "app/MainScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "quiz/BuiltInQuestions.h"
#include "quiz/StatisticsWiring.h"
#include "ui/MainScreensWiring.h"
#include "webassets/QuizWebAssets.h"

namespace app {

void MainScene::BuildQuestions(engine::World& world, const engine::Settings& settings) {
    // The pictures' registry first: the selection registers every picture with it.
    auto& assets = world.CreateObject("QuizWebAssets");
    auto& webAssets = assets.AddComponent<Quiz::QuizWebAssets>();
    const std::string link = settings.GetString("pictureBaseAddress");
    if (embedded) {
        // No bucket behind the embedded store: the demo pictures come with the game.
        const auto seeded = SeedPictureCache(contentFolder / "tables", contentFolder / "pictures",
                                             webAssets.path, link);
        if (seeded.copied > 0) {
            engine::Log::Info("copied " + std::to_string(seeded.copied) +
                              " demo pictures into the picture cache");
        }
    }

    // A first start without a cache file or a reachable table still has questions.
    Quiz::RegisterBuiltInQuestions();

    auto& o = world.CreateObject("Questions");
    o.SetActive(false);
    themes = &o.AddComponent<QuestionThemes>();
    themes->pointer = &questionThemesPtr;
    themes->quizResult = &quiz.gameResult;
    themeSection = std::make_unique<GameData::SaveSectionOf<QuestionThemes>>(*themes);

    Quiz::AddStatistics(o, stats, quiz.gameResult, &progress.dataLoaded);

    sorter = &o.AddComponent<Quiz::QuestionsSorter>();
    sorter->LINK = link;
    sorter->questionResult = &quiz.questionResult;

    configurator = &o.AddComponent<Quiz::Configurator>();
    configurator->questionsSorter = sorter;
    configurator->onQuizInit = &quizInit;
    configurator->onQuizEnd = &quizPrepare;
    configurator->questionList = &quiz.questionListInit;
    configurator->currentStage = &progress.stage;
    configurator->currentLevelIndex = &progress.levelIndex;
    configurator->currentStoreEvent = &progress.storeEvent;
    configurator->currentArea = &progress.area;
    // The player's followers run the login preparation, after the save's restore.
    o.SetActive(true);

    auto& r = world.CreateObject("QuestionsRepository");
    r.SetActive(false);
    repository = &r.AddComponent<AwsApi::Questions::QuestionsRepository>();
    repository->awsShell = &awsShellObj;
    repository->aws = &awsObj;
    repository->levels = content->levels;
    repository->questionThemesVar = &questionThemesPtr;
    repository->isSafe = safe;
    sorter->questionsRepository = repository;
    repository->OnAllQuestionsResourcesLoaded.AddListener([this] { sorter->OnQuestionsLoaded(); });
    r.SetActive(true);
}

void MainScene::BuildQuizEnds(engine::World& world) {
    summary.screen->session = play.core;

    // What a quiz adds to its stage can be taken back until it ends.
    quiz.gameStart.Event += DelegateVoid([this] { progression->BeginStageAttempt(); });
    quizLeave = &UI::BuildQuizLeave(world, strings, play.core, coreState, quiz);
    quizLeave->onLeave.AddListener([this] {
        progression->AbandonStageAttempt();
        coreState = UI::ToInt(UI::CoreState::Status);
        popupSet = strings.Get("quiz.left");
        // The stage is played again from the start: a fresh pick of its questions.
        quizPrepare.Rise();
    });
}

void MainScene::StartStageQuiz() {
    coreState = UI::ToInt(UI::CoreState::None);
    if (!configurator->questions || configurator->questions->empty()) {
        // Prepared at login and after every quiz; try once more before giving up.
        quizPrepare.Rise();
    }
    if (!configurator->questions || configurator->questions->empty()) {
        quiz.noQuestions.Rise();
        return;
    }
    quizInit.Rise();
}

}  // namespace app
