#include "app/MainScene.h"

#include <stdexcept>

#include "app/AreaThemeWiring.h"
#include "app/StoreWiring.h"
#include "ui/Splash.h"

#include "ui/UIAvatarSelector.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformName.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"
#include "framework/InternetConnectivity.h"
#include "framework/Invoker.h"
#include "quiz/ResultUI.h"
#include "ui/PassThroughScreen.h"
#include "ui/PlayScreenTexts.h"
#include "ui/ScreenKit.h"
#include "ui/UIChoicePopUp.h"

namespace app {

namespace {

// An echo that has always just come back, quickly.
class AnsweredProbe final : public engine::EchoProbe {
public:
    bool IsDone() const override { return true; }
    bool Answered() const override { return true; }
    int RoundTripMs() const override { return 1; }
};

}  // namespace

using UI::CoreState;

MainScene::~MainScene() {
    Shutdown();
}

void MainScene::Shutdown() {
    // The followers leave first: clearing the player below is not a login.
    if (progressObject) {
        progressObject->SetActive(false);
        progressObject = nullptr;
    }
    if (auto aws = awsObj.Value()) {
        aws->DynamoContext().executor()->WaitIdle();
    }
    awsObj = nullptr;
    playerObj = nullptr;
    if (shell) {
        shell->aws.reset();
        shell = nullptr;
    }
    UI::UIChoicePopUp::ResetShared();
}

void MainScene::Boot(engine::automation::Program& program, const engine::Settings& settings,
                     const GameData::GameContent& loaded, const std::filesystem::path& folder,
                     double splashWait) {
    engine::World& world = program.world();
    // The builders run inside frames of the program, which outlives neither this
    // scene nor the content it was given.
    world.RegisterScene(MAIN_SCENE, [this, &program, &settings, &loaded, folder](engine::Scene&) {
        if (!Build(program, settings, loaded, folder)) {
            throw std::runtime_error(error);
        }
    });
    strings = UI::Strings::Load(settings.GetString("language", UI::Strings::DEFAULT_LANGUAGE));
    world.RegisterScene(BOOT_SCENE, [this, splashWait](engine::Scene& boot) {
        BuildSplash(boot, strings, loadProgress, MAIN_SCENE, BOOT_SCENE,
                    static_cast<float>(splashWait));
    });
    world.LoadSceneAsync(BOOT_SCENE);
}

bool MainScene::Build(engine::automation::Program& program, const engine::Settings& settings,
                      const GameData::GameContent& loaded, const std::filesystem::path& folder) {
    content = std::make_shared<GameData::GameContent>(loaded);
    contentFolder = folder;
    if (content->levels.empty() || content->levels.front()->areas.empty()) {
        error = "the game content has no level with an area";
        return false;
    }
    strings = UI::Strings::Load(settings.GetString("language", UI::Strings::DEFAULT_LANGUAGE));
    engine::World& world = program.world();
    const auto connection = NuvBackend::AwsConnectionFromSettings(settings);
    embedded = !connection.useDynamoDB;

    // The monitor probes only for a cloud store. The embedded store plays offline; a
    // headless run against a server never probes the real network and counts the
    // connection as good, so its downloads and location requests go to the
    // configured addresses.
    if (embedded) {
        InternetConnectivity::SetReachability([] { return false; });
        InternetConnectivity::SetProbeFactory(
            [](const std::string&) { return std::unique_ptr<engine::EchoProbe>(); });
    } else if (program.options().headless) {
        InternetConnectivity::SetReachability([] { return true; });
        InternetConnectivity::SetProbeFactory(
            [](const std::string&) { return std::make_unique<AnsweredProbe>(); });
    }
    world.CreateObject("InternetConnectivity").AddComponent<InternetConnectivity>();

    // The backend: fields first, then activation, so its Awake sees them.
    auto& backend = world.CreateObject("Backend");
    backend.SetActive(false);
    shell = &backend.AddComponent<AWSShell>();
    shell->connection = connection;
    shell->awsObj = &awsObj;
    shell->awsShellObj = &awsShellObj;
    shell->nuvPlayer = &playerObj;
    // The embedded store is always there; only a cloud store waits for the network,
    // and a headless run (which never probes) sends at once and lets the retries work.
    safe = embedded || program.options().headless
               ? std::function<bool()>([] { return true; })
               : std::function<bool()>(&InternetConnectivity::Safe);
    auto queue = [&](const char* name) {
        auto& q = backend.CreateChild(name).AddComponent<AWSWebQueue>();
        q.isSafe = safe;
        return &q;
    };
    auto fifo = [&](const char* name) {
        auto& q = backend.CreateChild(name).AddComponent<AWSWebFifo>();
        q.isSafe = safe;
        return &q;
    };
    shell->questionsQueue = fifo("Questions");
    shell->activityQueue = queue("Activity");
    shell->timeQueue = queue("Time");
    shell->responseQueue = queue("Response");
    shell->playerQueue = queue("Player");
    shell->rankQueue = queue("Rank");
    shell->extraQueue = fifo("Extra");
    backend.SetActive(true);
    if (!awsObj.Value()) {
        error = "the backend did not start";
        return false;
    }

    // Where the player starts: the first level, its first area, its first open stage.
    level = content->levels.front();
    levelIndex = 0;
    area = content->levels.front()->areas.front();
    clean = content->cleaningArea ? content->cleaningArea : std::make_shared<GameData::Area>();
    SelectFirstOpenStage();

    auto& screens = world.CreateObject("Screens");
    screens.AddComponent<engine::ui::Canvas>();
    screens.AddComponent<engine::ui::UINode>().Stretch();
    screens.SetActive(false);
    UI::UIChoicePopUp::ResetShared();
    core = &screens.AddComponent<UI::UICore>();
    core->state = &coreState;
    core->initialState = CoreState::Login;
    core->currentLevel = &level;
    core->currentLevelIndex = &levelIndex;
    core->currentArea = &area;
    core->onQuizEnd = &gameEnd;
    core->postQuizUpdate = &postQuizUpdate;
    core->onQuizProgressUpdate = &progressUpdate;
    core->avatarSelection = &avatarSelection;
    core->currentStoreEvent = &storeEvent;
    core->areaClean = &clean;

    login = UI::BuildLoginScreen(screens, strings, coreState);
    login.login->aws = &awsObj;
    login.login->nuvPlayer = &playerObj;
    login.login->preferences = &engine::Preferences::Shared();
    login.login->appVersion = NUV_APP_VERSION;
    login.login->platformName = engine::PlatformName();
    login.login->onLogin.AddListener([this] {
        core->OnLogin();
        // Without the avatar content the player goes straight on to the nickname page.
        if (!avatarEditor.page && coreState.Value() == UI::ToInt(CoreState::AvatarSelection)) {
            coreState = UI::ToInt(CoreState::Avatar);
        }
    });

    avatar = UI::BuildAvatarScreen(screens, strings, coreState);
    avatar.avatar->nickname = &nickname;
    avatar.avatar->onSubmit.AddListener([this] {
        if (avatarEditor.avatarSelector) {
            // Again now that the nickname is known: the text carries it.
            avatarEditor.avatarSelector->CompileAvatarString();
        } else if (avatarSelection.Value() == 0) {
            // No editor: the first character, so the next login goes to the status page.
            avatarSelection = 1;
        }
        saveEvent.Rise();
        core->OnClickSubmitAvatar();
    });
    status = UI::BuildStatusScreen(screens, strings, coreState);
    status.status->currentArea = &area;
    status.status->currentLevel = &level;
    status.status->currentLevelIndex = &levelIndex;
    status.status->storeEvent = &storeEvent;
    status.status->nickname = &nickname;
    status.play->onClick.AddListener([this] { core->OnSubmitStatus(); });
    // Nothing left to play: the play button says so.
    core->onEndContent.AddListener([this] { popupSet = strings.Get("status.endContent"); });
    // The avatar editor reads dozens of pictures: it is built a few frames after the
    // login is up, long before a login can be answered, so the game opens sooner.
    Invoker::Delayed(Invokable([this, &screens, &world] { BuildAvatarEditor(screens, world); }),
                     AVATAR_EDITOR_DELAY, 1, UpdateMode::Normal);

    auto& sceneObj = world.CreateObject("DialogScene");
    sceneObj.SetActive(false);
    dialogScene = &sceneObj.AddComponent<Dialog::Scene>();
    dialogScene->onInitDialog = &onInitDialog;
    dialogScene->onNext = &onNext;
    dialogScene->onEndDialog = &onEndDialog;
    dialogScene->currentStage = &stage;
    dialogScene->currentShot = &shot;
    dialogScene->cameraTarget = &camera;
    auto dialogs = Dialog::LoadDialogContent();
    if (!dialogs.ok()) {
        error = dialogs.error;
        return false;
    }
    dialogScene->sequences = dialogs.sequences;
    sceneObj.SetActive(true);
    dialog = UI::BuildDialogScreen(screens, strings, coreState,
                                   {&onInitDialog, &onNext, &onEndDialog, &shot, &camera},
                                   dialogs.backdropPicture);
    dialog.dialog->nickname = &nickname;
    dialog.dialog->currentArea = &area;
    // The backdrop is large and shows only during a dialog: read when one starts and
    // let go when it ends, rather than held for the whole run.
    if (auto* back = dialog.camera && dialog.camera->backdrop
                         ? dialog.camera->backdrop->gameObject().GetComponent<engine::ui::Image>()
                         : nullptr;
        back && back->sprite) {
        back->sprite.reset();
        const std::string backdropFile = engine::render::FindContentFile(dialogs.backdrop);
        onInitDialog.Event += DelegateVoid([back, backdropFile] {
            if (!back->sprite && !backdropFile.empty()) {
                back->sprite = engine::render::Picture::LoadWhenDrawn(backdropFile);
            }
        });
        onEndDialog.Event += DelegateVoid([back] { back->sprite.reset(); });
    }
    // The end of the dialog starts the stage's quiz.
    dialog.dialog->onDialogSystemEnd.AddListener([this] { StartStageQuiz(); });

    correct = UI::BuildResultCorrectScreen(screens, strings, coreState);
    correct.points->questionResult = &questionResult;
    incorrect = UI::BuildResultIncorrectScreen(screens, strings, coreState);
    incorrect.screen->questionResult = &questionResult;
    timeout = UI::BuildResultTimeoutScreen(screens, strings, coreState);
    timeout.screen->questionResult = &questionResult;
    summary = UI::BuildQuizSummaryScreen(screens, strings, coreState);
    for (auto* next :
         {correct.parts.next.button, incorrect.parts.next.button, timeout.parts.next.button}) {
        next->onClick.AddListener([this] {
            // After the last answer the summary comes first; the quiz ends when it goes.
            if (play.core && !play.core->HasQuestionsLeft()) {
                coreState = UI::ToInt(CoreState::QuizSummary);
                return;
            }
            coreState = UI::ToInt(CoreState::None);
            onResultHide.Rise();
        });
    }
    summary.next.button->onClick.AddListener([this] {
        coreState = UI::ToInt(CoreState::None);
        onResultHide.Rise();
    });
    // Before the quiz, so scoring is the first follower of each answer.
    BuildProgression(world);
    BuildQuiz(world);
    BuildQuizEnds(world);
    BuildQuestions(world, settings);
    BuildEvents(world);
    // The play screen's top bar names the area being played, a campaign's included.
    BuildAreaTheme(world, {&area, &areaName, &areaPrimaryColor, &areaSecondaryColor, &onNewTheme},
                   {play.areaName});
    // The screens draw over the play screen, which shows only while they are all away
    // (the core state None), fading like a screen so its top bar never shows through
    // another screen. Its quiz keeps running while it is away.
    screens.GetComponent<engine::ui::Canvas>()->sortOrder = play.canvas->sortOrder + 10;
    if (auto* page = play.root->Find("Page")) {
        auto& follower = page->AddComponent<UI::UIBase>();
        follower.IDState = CoreState::None;
        follower.coreState = &coreState;
        follower.deactivateWhenHidden = false;
        follower.Init();
    }
    // Under every page, so what shows between two screens is the page colour.
    auto& backdrop = world.CreateObject("Backdrop");
    backdrop.AddComponent<engine::ui::Canvas>().sortOrder = play.canvas->sortOrder - 10;
    backdrop.AddComponent<engine::ui::UINode>().Stretch();
    engine::ui::Fill(backdrop, UI::Kit::PAGE).raycastTarget = false;
    BuildStoreScene(world, screens);

    BuildActions(world);
    BuildProgress(world);

    // The pop-ups on a canvas of their own above the screens, which bring
    // themselves to the front when they show.
    auto& overlays = world.CreateObject("Overlays");
    overlays.AddComponent<engine::ui::Canvas>().sortOrder =
        screens.GetComponent<engine::ui::Canvas>()->sortOrder + 10;
    overlays.AddComponent<engine::ui::UINode>().Stretch();
    popup = UI::BuildPopUp(overlays, strings, popupSet);
    choice = UI::BuildChoicePopUp(overlays);
    // Outside the state machine's tree, so prepared here rather than by it.
    popup.popup->Init();
    choice.popup->Init();
    store->areaProgression.screen->messagePopUp = popup.popup;
    BuildJourney(journey, {&world,
                           &screens,
                           &overlays,
                           &strings,
                           content->levels,
                           &coreState,
                           &level,
                           &area,
                           &stage,
                           &levelIndex,
                           &currentAreaIndex,
                           &maxLevel,
                           &totalLevels,
                           &popupSet,
                           &areaPrimaryColor,
                           &areaSecondaryColor,
                           &onNewTheme,
                           &saveEvent,
                           &quizPrepare,
                           &gameStart,
                           &gameEnd,
                           &gameResult,
                           &progressUpdate,
                           core,
                           progression,
                           &status,
                           popup.popup,
                           [&program] {
                               engine::render::InputEvent quit;
                               quit.kind = engine::render::InputEvent::Kind::Quit;
                               program.Inject(quit);
                           }});
    screens.SetActive(true);
    return true;
}

void MainScene::BuildAvatarEditor(engine::SceneObject& screens, engine::World& world) {
    // A new player dresses the avatar first, then picks the nickname.
    avatarEditor = UI::BuildAvatarEditorScreen(
        screens, world, strings,
        {&coreState, &avatarSelection, &avatarPointer, &avatarConfiguration, &nickname},
        contentFolder.string());
    if (!avatarEditor.page) {
        return;
    }
    // Made after the state machine prepared its screens, so prepared here.
    avatarEditor.selector->Init();
    avatarEditor.onDone->AddListener([this] { coreState = UI::ToInt(CoreState::Avatar); });
    UI::BuildAvatarPortrait(*status.status->portraitFull, avatarEditor, 256, 256);
    if (status.status->initialLabel) {
        status.status->initialLabel->gameObject().SetActive(false);
    }
}

void MainScene::BuildQuiz(engine::World& world) {
    Quiz::PlayAssets assets;
    assets.gameStart = &gameStart;
    assets.gameEnd = &gameEnd;
    assets.noQuestions = &noQuestions;
    assets.onResultHide = &onResultHide;
    assets.gameResult = &gameResult;
    assets.questionResult = &questionResult;
    assets.quizProgression = &quizProgression;
    assets.questionListInit = &questionListInit;
    assets.state = &quizState;
    assets.timer = {&setTime, &seconds, &timerProgress, &initTimer, &stopTimer, &timeOut};
    Quiz::PlayTexts texts = UI::PlayScreenTexts(strings);
    if (auto a = area.Value()) {
        texts.areaName = a->name;
    }
    play = Quiz::BuildPlayScreen(world, assets, texts);
    // No quiz was played: the player is told and goes back to the status page, and
    // nothing moves on (no result, no save, no next stage).
    noQuestions.Event += DelegateVoid([this] {
        engine::Log::Warning("no questions for this stage: it stays as it was");
        coreState = UI::ToInt(UI::CoreState::Status);
        popupSet = strings.Get("quiz.noQuestions");
    });

    // Each answer's page: right, wrong or out of time.
    auto& results = world.CreateObject("QuizResults");
    results.SetActive(false);
    auto& resultUI = results.AddComponent<Quiz::ResultUI>();
    resultUI.quizProgression = &quizProgression;
    resultUI.onCorrect.AddListener([this] { coreState = UI::ToInt(CoreState::ResultCorrect); });
    resultUI.onIncorrect.AddListener([this] { coreState = UI::ToInt(CoreState::ResultIncorrect); });
    resultUI.onTimeout.AddListener([this] { coreState = UI::ToInt(CoreState::ResultTimeout); });
    results.SetActive(true);
}

void MainScene::BuildProgression(engine::World& world) {
    auto& o = world.CreateObject("GameProgression");
    o.SetActive(false);
    progression = &o.AddComponent<GameData::GameProgression>();
    progression->onPostQuizEndUpdates = &postQuizUpdate;
    progression->gameProgressionUpdate = &progressUpdate;
    progression->levels = content->levels;
    progression->currentLevel = &level;
    progression->currentArea = &area;
    progression->currentStage = &stage;
    progression->totalLevels = &totalLevels;
    progression->currentLevelIndex = &levelIndex;
    progression->currentAreaIndex = &currentAreaIndex;
    progression->currentStageIndex = &currentStageIndex;
    progression->maxLevel = &maxLevel;
    progression->maxArea = &maxArea;
    progression->maxStage = &maxStage;
    progression->currentAreaProgress = &areaProgress;
    progression->currentLevelProgress = &levelProgress;
    progression->currentLevelPointProgress = &levelPointProgress;
    // Each answer is scored into the current stage before anyone shows it.
    progression->quizProgression = &progressionAnswers;
    progression->stagePoints = &stagePoints;
    progression->points = &points;
    progression->storeEventPointer = &storeEvent;
    progression->cleanArea = &clean;
    progression->onDataLoaded = &playerDataLoaded;
    progression->onLevelSelect = &journey.onLevelSelect;
    progression->onLevelSelectAndReset = &journey.onLevelSelectAndReset;
    o.SetActive(true);
}

void MainScene::SelectFirstOpenStage() {
    const auto a = area.Value();
    if (!a || a->stages.empty()) {
        stage = nullptr;
        return;
    }
    for (const auto& s : a->stages) {
        if (!s->Complete()) {
            stage = s;
            currentStageIndex = static_cast<int>(&s - a->stages.data());
            return;
        }
    }
    stage = a->stages.back();
    currentStageIndex = static_cast<int>(a->stages.size()) - 1;
}

void MainScene::BuildStoreScene(engine::World& world, engine::SceneObject& screens) {
    StoreChannels channels;
    channels.coreState = &coreState;
    channels.currentLevel = &level;
    channels.currentLevelIndex = &levelIndex;
    channels.currentArea = &area;
    channels.currentStage = &stage;
    channels.storeEvent = &storeEvent;
    channels.onDataLoaded = &playerDataLoaded;
    channels.saveEvent = &saveEvent;
    channels.dialogCamera = &camera;
    channels.levels = content->levels;
    // The status page keeps a light veil so its texts stay easy to read.
    channels.seeThroughPages = {{status.page, 0.55f}, {dialog.page, 0.0f}};
    if (dialog.camera && dialog.camera->backdrop) {
        channels.replacedBackdrops = {&dialog.camera->backdrop->gameObject()};
    }
    // Above the page colour, under the play screen and the screens.
    store = BuildStore(world, screens, strings, channels, play.canvas->sortOrder - 5);
    store->areaProgression.screen->onComplete.AddListener(
        [this] { core->PosQuizEndUpdatedDone(); });
}

}  // namespace app
