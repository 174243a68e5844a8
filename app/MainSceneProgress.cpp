// What outlives a run: the activity reports, the device's place, and the save of
// the whole progress with its sections (themes, campaigns, the cleaning week).
#include "app/MainScene.h"
#include "backend/AWSQuestionResult.h"
#include "backend/AWSSendPlayerStats.h"
#include "backend/AWSStatistics.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/LocationLatLong.h"

namespace app {

void MainScene::BuildReporters(engine::World& world) {
    // The device's place travels with the answers, time records and last-seen saves.
    auto& place = world.CreateObject("Location");
    place.SetActive(false);
    auto& location = place.AddComponent<LocationLatLong>();
    location.city = &cityName;
    location.state = &stateName;
    location.latitude = &latitude;
    location.longitude = &longitude;
    place.SetActive(true);
}

void MainScene::BuildProgress(engine::World& world) {
    auto& o = world.CreateObject("Progress");
    progressObject = &o;
    o.SetActive(false);
    auto& helper = o.AddComponent<AWSHelper>();
    helper.awsObj = &awsShellObj;
    helper.stateNameObj = &stateName;
    helper.cityNameObj = &cityName;
    helper.playerPreferences = &preferences;
    helper.maxLevel = &maxLevel;
    helper.avatarConfiguration = &avatarConfiguration;
    helper.uiState = &coreState;
    helper.onQuizInit = &quizInit;
    helper.currentLevelIndex = &levelIndex;
    helper.currentArea = &area;
    helper.currentStageIndex = &currentStageIndex;
    helper.onQuizEnd = &gameResult;

    auto& answers = o.AddComponent<AWSQuestionResult>();
    answers.awsObj = &awsShellObj;
    answers.questionResultObj = &questionResult;
    answers.state = &stateName;
    answers.city = &cityName;

    // The positions of the cloud statistics entry: the player's averages.
    auto& stats = o.AddComponent<AWSSendPlayerStats>();
    stats.awsObj = &awsShellObj;
    stats.stats = {&correctRelative,     &relativeTime,        &relativePoints,
                   &discernmentRelative, &observationRelative, &memoryRelative};
    for (auto& general : generalStats) {
        stats.gerals.push_back(&general);
    }
    stats.onQuizEnd = &gameEnd;

    auto& time = o.AddComponent<AWSStatistics>();
    time.awsObj = &awsShellObj;
    time.state = &stateName;
    time.city = &cityName;

    save = &o.AddComponent<GameData::PlayerSave>();
    save->onPlayerDataLoaded = &playerDataLoaded;
    save->savePlayerDataEvent = &saveEvent;
    save->stringToSend = &preferences;
    save->nicknameObj = &nickname;
    save->avatarSelection = &avatarSelection;
    save->avatarConfiguratorPointer = &avatarPointer;
    save->questionsAnswered = &answered;
    save->questionsCorrect = &answeredCorrect;
    save->totalTime = &totalTime;
    save->remainingTime = &answeredTime;
    save->totalPoints = &totalPoints;
    save->gainedPoints = &gotPoints;
    save->discernmentQuestionsAnswered = &discernmentAnswered;
    save->discernmentQuestionsCorrect = &discernmentCorrect;
    save->observationQuestionsAnswered = &observationAnswered;
    save->observationQuestionsCorrect = &observationCorrect;
    save->memoryQuestionsAnswered = &memoryAnswered;
    save->memoryQuestionsCorrect = &memoryCorrect;
    save->lastInfoUpdate = &lastInfoUpdate;
    save->maxLevel = &maxLevel;
    save->maxArea = &maxArea;
    save->maxStage = &maxStage;
    save->currentLevelIndex = &levelIndex;
    save->currentAreaIndex = &currentAreaIndex;
    save->currentStageIndex = &currentStageIndex;
    save->levels = content->levels;
    save->questionThemes = themeSection.get();
    save->storeEventManager = campaignSection.get();
    save->cleanWeekIndex = &cleanWeekIndex;
    save->actionsManager = actions;

    // The only subscriber of the player: reporting, then the restore, then the
    // first quiz's preparation for the restored stage.
    auto& followers = o.AddComponent<PlayerFollowers>();
    followers.nuvPlayerObj = &playerObj;
    followers.reportActivity = PlayerFollowers::Follower([&helper, &stats, &time](const auto& p) {
        helper.OnNewPlayer(p);
        stats.OnLogin(p);
        time.OnPlayerLogged(p);
    });
    followers.restoreSave = PlayerFollowers::Follower([this](const auto& p) {
        save->LoadPlayerData(p && p->Preferences ? *p->Preferences : std::string());
    });
    followers.prepareQuiz =
        PlayerFollowers::Follower([this](const auto& p) { configurator->OnLogin(p); });
    o.SetActive(true);
    // The location publishes the remembered place when it is created: the last-seen
    // report listens by then.
    BuildReporters(world);

    // After the progression has moved on: the save holds the next stage, the
    // cleaning area sees the new points, and the next quiz is prepared.
    postQuizUpdate.Event += DelegateVoid([this] {
        cleanQuizEnd.Rise();
        saveEvent.Rise();
        quizPrepare.Rise();
    });
}

}  // namespace app
