/*
 * Builds the state machine and the screens around it, and hands each one pointers to the shared
 * channels. AddCore comes first within BuildEntryScreens, because the login and play events are
 * forwarded to that core. The stage screens and the quiz-leave object are built separately but
 * work on the same core state variable. Nothing here copies a channel, so the channels must
 * outlive the screens that point to them.
 */
#include "ui/MainScreensWiring.h"

#include "engine/platform/PlatformName.h"
#include "engine/ui/Controls.h"

namespace UI {

// Dereferences `progress` and `player` without a check, so both must be set before the call. The
// remaining channel pointers are passed on as they are.
UICore& AddCore(engine::SceneObject& screens, const ScreenChannels& channels) {
    GameData::ProgressChannels& progress = *channels.progress;
    auto* core = &screens.AddComponent<UICore>();
    core->state = channels.coreState;
    core->initialState = CoreState::Login;
    core->currentLevel = &progress.level;
    core->currentLevelIndex = &progress.levelIndex;
    core->currentArea = &progress.area;
    core->onQuizEnd = channels.quizEnd;
    core->postQuizUpdate = &progress.postQuizUpdate;
    core->onQuizProgressUpdate = &progress.progressUpdate;
    core->avatarSelection = &channels.player->avatarSelection;
    core->currentStoreEvent = &progress.storeEvent;
    core->areaClean = &progress.clean;
    return *core;
}

// Adds a new UICore to `screens` on each call, so it is meant to be called once per screens
// object.
EntryScreens BuildEntryScreens(engine::SceneObject& screens, const Strings& strings,
                               const ScreenChannels& channels) {
    GameData::ProgressChannels& progress = *channels.progress;
    GameData::PlayerChannels& player = *channels.player;
    IntVar& coreState = *channels.coreState;
    EntryScreens s;
    UICore* core = &AddCore(screens, channels);
    s.core = core;

    s.login = BuildLoginScreen(screens, strings, coreState);
    s.login.login->aws = channels.aws;
    s.login.login->nuvPlayer = channels.nuvPlayer;
    s.login.login->preferences = channels.preferences;
    s.login.login->platformName = engine::PlatformName();
    // The listener holds a plain pointer to the core, so the core must still exist whenever the
    // login event fires.
    s.login.login->onLogin.AddListener([core] { core->OnLogin(); });

    s.avatar = BuildAvatarScreen(screens, strings, coreState);
    s.avatar.avatar->nickname = &player.nickname;

    s.status = BuildStatusScreen(screens, strings, coreState);
    s.status.status->currentArea = &progress.area;
    s.status.status->currentLevel = &progress.level;
    s.status.status->currentLevelIndex = &progress.levelIndex;
    s.status.status->storeEvent = &progress.storeEvent;
    s.status.status->nickname = &player.nickname;
    s.status.play->onClick.AddListener([core] { core->OnSubmitStatus(); });
    return s;
}

StageScreens BuildStageScreens(engine::SceneObject& screens, engine::World& world,
                               const Strings& strings, const ScreenChannels& channels,
                               DialogChannels& dialog, QuestionResultVar& questionResult) {
    GameData::ProgressChannels& progress = *channels.progress;
    IntVar& coreState = *channels.coreState;
    StageScreens s;
    s.content = Dialog::LoadDialogContent();
    // Unusable content returns before any object is created: `dialogScene` stays null and only
    // `content` is filled. Callers need to check content.ok() before they use the other members.
    if (!s.content.ok()) {
        return s;
    }
    auto& sceneObj = world.CreateObject("DialogScene");
    // Switched off while it is wired, so that the scene's OnEnable does not run until its
    // callbacks and variables are set. Adding the component to an active object would enable it
    // with null pointers.
    sceneObj.SetActive(false);
    s.dialogScene = &sceneObj.AddComponent<Dialog::Scene>();
    s.dialogScene->onInitDialog = &dialog.onInitDialog;
    s.dialogScene->onNext = &dialog.onNext;
    s.dialogScene->onEndDialog = &dialog.onEndDialog;
    s.dialogScene->currentStage = &progress.stage;
    s.dialogScene->currentShot = &dialog.shot;
    s.dialogScene->cameraTarget = &dialog.camera;
    // Copies the list but shares the sequences themselves, so the scene and the returned `content`
    // refer to the same Sequence objects, including their running `index`.
    s.dialogScene->sequences = s.content.sequences;
    sceneObj.SetActive(true);
    s.dialog =
        BuildDialogScreen(screens, strings, coreState, dialog.Assets(), s.content.backdropPicture);
    s.dialog.dialog->nickname = &channels.player->nickname;
    s.dialog.dialog->currentArea = &progress.area;

    s.correct = BuildResultCorrectScreen(screens, strings, coreState);
    // All three answer pages read the same variable, so one result set by the quiz is there for
    // whichever page the core state shows.
    s.correct.points->questionResult = &questionResult;
    s.incorrect = BuildResultIncorrectScreen(screens, strings, coreState);
    s.incorrect.screen->questionResult = &questionResult;
    s.timeout = BuildResultTimeoutScreen(screens, strings, coreState);
    s.timeout.screen->questionResult = &questionResult;
    s.summary = BuildQuizSummaryScreen(screens, strings, coreState);
    s.summary.screen->currentStage = &progress.stage;
    s.summary.screen->currentArea = &progress.area;
    return s;
}

QuizLeave& BuildQuizLeave(engine::World& world, const Strings& strings, Quiz::Core* session,
                          IntVar& coreState, Quiz::PlayChannels& quiz) {
    auto& o = world.CreateObject("QuizLeave");
    // Inactive until the session, the timer callbacks and the texts are in place, for the same
    // reason as the dialog scene.
    o.SetActive(false);
    auto& leave = o.AddComponent<QuizLeave>();
    leave.session = session;
    leave.coreState = &coreState;
    leave.stopTimer = &quiz.stopTimer;
    leave.initTimer = &quiz.initTimer;
    leave.question = strings.Get("quiz.leave.question");
    leave.leaveText = strings.Get("quiz.leave.leave");
    leave.stayText = strings.Get("quiz.leave.stay");
    o.SetActive(true);
    return leave;
}

}  // namespace UI
