// What outlives a run: the activity reports, the device's place, and the save of
// the whole progress with its sections (themes, campaigns, the cleaning week).
#include "app/MainScene.h"
#include "backend/ReportersWiring.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Input.h"
#include "framework/LocationLatLong.h"
#include "gamedata/ProgressWiring.h"

namespace app {

void MainScene::BuildReporters(engine::World& world) {
    // The device's place travels with the answers, time records and last-seen saves.
    auto& place = world.CreateObject("Location");
    place.SetActive(false);
    auto& location = place.AddComponent<LocationLatLong>();
    location.city = &player.cityName;
    location.state = &player.stateName;
    location.latitude = &player.latitude;
    location.longitude = &player.longitude;
    place.SetActive(true);
}

void MainScene::BuildProgress(engine::World& world) {
    auto& o = world.CreateObject("Progress");
    progressObject = &o;
    o.SetActive(false);
    auto reporters = NuvBackend::AddReporters(
        o,
        {&awsShellObj, &playerObj, &coreState, &quizInit, &quiz.gameResult, &quiz.questionResult,
         &quiz.gameEnd, &engine::ui::Input::Touching},
        player, progress, stats);
    save = &GameData::AddPlayerSave(o, player, progress, stats, content->levels,
                                    {actions, themeSection.get(), campaignSection.get()});

    // After the reports: the restore, then the first quiz's preparation for the
    // restored stage.
    auto& followers = *reporters.followers;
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
    progress.postQuizUpdate.Event += DelegateVoid([this] {
        events.cleanQuizEnd.Rise();
        player.saveEvent.Rise();
        quizPrepare.Rise();
    });
}

}  // namespace app
