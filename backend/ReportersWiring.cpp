/*
 * Adds the reporting components to one scene object, points them at the shared channels and
 * returns pointers to them in a Reporters. The components hold addresses, not copies, of the
 * player, progress and statistics channels, so those must outlive them. The followers are added
 * last because their callback uses three of the reporters made before.
 */
#include "backend/ReportersWiring.h"

namespace NuvBackend {

Reporters AddReporters(engine::SceneObject& object, const ReporterChannels& channels,
                       GameData::PlayerChannels& player, GameData::ProgressChannels& progress,
                       GameData::StatisticsChannels& stats) {
    Reporters r;
    auto& helper = object.AddComponent<AWSHelper>();
    helper.awsObj = channels.aws;
    helper.stateNameObj = &player.stateName;
    helper.cityNameObj = &player.cityName;
    helper.playerPreferences = &player.preferences;
    helper.maxLevel = &progress.maxLevel;
    helper.avatarConfiguration = &player.avatarConfiguration;
    helper.uiState = channels.uiState;
    helper.onQuizInit = channels.quizInit;
    helper.currentLevelIndex = &progress.levelIndex;
    helper.currentArea = &progress.area;
    helper.currentStageIndex = &progress.stageIndex;
    helper.onQuizEnd = channels.quizResult;
    r.helper = &helper;

    auto& answers = object.AddComponent<AWSQuestionResult>();
    answers.awsObj = channels.aws;
    answers.questionResultObj = channels.questionResult;
    answers.state = &player.stateName;
    answers.city = &player.cityName;
    r.answers = &answers;

    // The positions of the cloud statistics entry: the player's averages.
    auto& sender = object.AddComponent<AWSSendPlayerStats>();
    sender.awsObj = channels.aws;
    sender.stats = {&stats.correctRelative,      &stats.relativeTime,
                    &stats.relativePoints,       &stats.discernment.relative,
                    &stats.observation.relative, &stats.memory.relative};
    // Stores the address of each element, so stats.general must not move its elements afterwards.
    for (auto& general : stats.general) {
        sender.gerals.push_back(&general);
    }
    sender.onQuizEnd = channels.quizEnd;
    r.stats = &sender;

    auto& time = object.AddComponent<AWSStatistics>();
    time.awsObj = channels.aws;
    time.state = &player.stateName;
    time.city = &player.cityName;
    time.touching = channels.touching;
    r.time = &time;

    // The only subscriber of the player: reporting first, then the caller's restore
    // and quiz preparation.
    auto& followers = object.AddComponent<PlayerFollowers>();
    followers.nuvPlayerObj = channels.player;
    // The captured names are references, so the callback refers to the components themselves and
    // stays valid after this function returns, as long as the components live. The order of the
    // three calls is the order in which they learn of a new player; answers takes no part.
    followers.reportActivity = PlayerFollowers::Follower([&helper, &sender, &time](const auto& p) {
        helper.OnNewPlayer(p);
        sender.OnLogin(p);
        time.OnPlayerLogged(p);
    });
    r.followers = &followers;
    return r;
}

}  // namespace NuvBackend
