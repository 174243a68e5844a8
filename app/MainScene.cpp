#include "app/MainScene.h"

#include <stdexcept>

#include "app/AreaThemeWiring.h"
#include "app/StoreWiring.h"
#include "gamedata/ProgressWiring.h"
#include "ui/MainScreensWiring.h"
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
    shell->unsentRecords = &unsentRecords;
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
    progress.level = content->levels.front();
    progress.levelIndex = 0;
    progress.area = content->levels.front()->areas.front();
    progress.clean =
        content->cleaningArea ? content->cleaningArea : std::make_shared<GameData::Area>();
    SelectFirstOpenStage();

    auto& screens = world.CreateObject("Screens");
    screens.AddComponent<engine::ui::Canvas>();
    screens.AddComponent<engine::ui::UINode>().Stretch();
    screens.SetActive(false);
    UI::UIChoicePopUp::ResetShared();
    const UI::ScreenChannels channels{&coreState,
                                      &progress,
                                      &player,
                                      &quiz.gameEnd,
                                      &awsObj,
                                      &playerObj,
                                      &engine::Preferences::Shared()};
    auto entry = UI::BuildEntryScreens(screens, strings, channels);
    core = entry.core;
    login = entry.login;
    avatar = entry.avatar;
    status = entry.status;
    login.login->appVersion = NUV_APP_VERSION;
    // Without the avatar content the player goes straight on to the nickname page.
    login.login->onLogin.AddListener([this] {
        if (!avatarEditor.page && coreState.Value() == UI::ToInt(CoreState::AvatarSelection)) {
            coreState = UI::ToInt(CoreState::Avatar);
        }
    });

    avatar.avatar->onSubmit.AddListener([this] {
        if (avatarEditor.avatarSelector) {
            // Again now that the nickname is known: the text carries it.
            avatarEditor.avatarSelector->CompileAvatarString();
        } else if (player.avatarSelection.Value() == 0) {
            // No editor: the first character, so the next login goes to the status page.
            player.avatarSelection = 1;
        }
        player.saveEvent.Rise();
        core->OnClickSubmitAvatar();
    });
    status.status->unsentRecords = &unsentRecords;
    // Nothing left to play: the play button says so.
    core->onEndContent.AddListener([this] { popupSet = strings.Get("status.endContent"); });
    // The avatar editor reads dozens of pictures: it is built a few frames after the
    // login is up, long before a login can be answered, so the game opens sooner.
    Invoker::Delayed(Invokable([this, &screens, &world] { BuildAvatarEditor(screens, world); }),
                     AVATAR_EDITOR_DELAY, 1, UpdateMode::Normal);

    auto stage = UI::BuildStageScreens(screens, world, strings, channels, dialogChannels,
                                       quiz.questionResult);
    if (!stage.content.ok()) {
        error = stage.content.error;
        return false;
    }
    dialogScene = stage.dialogScene;
    dialog = stage.dialog;
    correct = stage.correct;
    incorrect = stage.incorrect;
    timeout = stage.timeout;
    summary = stage.summary;
    const auto& dialogs = stage.content;
    // The backdrop is large and shows only during a dialog: read when one starts and
    // let go when it ends, rather than held for the whole run.
    if (auto* back = dialog.camera && dialog.camera->backdrop
                         ? dialog.camera->backdrop->gameObject().GetComponent<engine::ui::Image>()
                         : nullptr;
        back && back->sprite) {
        back->sprite.reset();
        const std::string backdropFile = engine::render::FindContentFile(dialogs.backdrop);
        dialogChannels.onInitDialog.Event += DelegateVoid([back, backdropFile] {
            if (!back->sprite && !backdropFile.empty()) {
                back->sprite = engine::render::Picture::LoadWhenDrawn(backdropFile);
            }
        });
        dialogChannels.onEndDialog.Event += DelegateVoid([back] { back->sprite.reset(); });
    }
    // The end of the dialog starts the stage's quiz.
    dialog.dialog->onDialogSystemEnd.AddListener([this] { StartStageQuiz(); });

    for (auto* next :
         {correct.parts.next.button, incorrect.parts.next.button, timeout.parts.next.button}) {
        next->onClick.AddListener([this] {
            // After the last answer the summary comes first; the quiz ends when it goes.
            if (play.core && !play.core->HasQuestionsLeft()) {
                coreState = UI::ToInt(CoreState::QuizSummary);
                return;
            }
            coreState = UI::ToInt(CoreState::None);
            quiz.onResultHide.Rise();
        });
    }
    summary.next.button->onClick.AddListener([this] {
        coreState = UI::ToInt(CoreState::None);
        quiz.onResultHide.Rise();
    });
    // Before the quiz, so scoring is the first follower of each answer.
    BuildProgression(world);
    BuildQuiz(world);
    BuildQuizEnds(world);
    BuildQuestions(world, settings);
    BuildEvents(world);
    // The play screen's top bar names the area being played, a campaign's included.
    BuildAreaTheme(world,
                   {&progress.area, &areaName, &areaPrimaryColor, &areaSecondaryColor, &onNewTheme},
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
    rankings = BuildRankings(
        world, screens, strings, RankingSettingsFrom(settings),
        {&coreState,
         &playerObj,
         &awsShellObj,
         &player.preferences,
         &quiz.gameResult,
         &progress.levelIndex,
         &progress.points,
         content->levels,
         &stats.answered,
         &stats.correctRelative,
         {&stats.correctRelative, &stats.relativeTime, &stats.relativePoints,
          &stats.discernment.relative, &stats.observation.relative, &stats.memory.relative},
         &questionThemesPtr,
         themes,
         &status},
        rankingAssets);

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
                           &progress.level,
                           &progress.area,
                           &progress.stage,
                           &progress.levelIndex,
                           &progress.areaIndex,
                           &progress.maxLevel,
                           &progress.totalLevels,
                           &popupSet,
                           &areaPrimaryColor,
                           &areaSecondaryColor,
                           &onNewTheme,
                           &player.saveEvent,
                           &quizPrepare,
                           &quiz.gameStart,
                           &quiz.gameEnd,
                           &quiz.gameResult,
                           &progress.progressUpdate,
                           core,
                           progression,
                           &status,
                           popup.popup,
                           [&program] {
                               engine::render::InputEvent quit;
                               quit.kind = engine::render::InputEvent::Kind::Quit;
                               program.Inject(quit);
                           },
                           &progress.levelSelect,
                           &progress.levelSelectAndReset,
                           &rankingAssets.themeBest});
    screens.SetActive(true);
    return true;
}

void MainScene::BuildAvatarEditor(engine::SceneObject& screens, engine::World& world) {
    // A new player dresses the avatar first, then picks the nickname.
    avatarEditor =
        UI::BuildAvatarEditorScreen(screens, world, strings,
                                    {&coreState, &player.avatarSelection, &player.avatarPointer,
                                     &player.avatarConfiguration, &player.nickname},
                                    contentFolder.string());
    if (!avatarEditor.page) {
        return;
    }
    // Made after the state machine prepared its screens, so prepared here.
    avatarEditor.selector->Init();
    avatarEditor.onDone->AddListener([this] { coreState = UI::ToInt(CoreState::Avatar); });
    engine::SceneObject& portrait =
        UI::BuildAvatarPortrait(*status.status->portraitFull, avatarEditor, 256, 256);
    ShowPortraitOnMap(portrait);
    if (status.status->initialLabel) {
        status.status->initialLabel->gameObject().SetActive(false);
    }
}

// The level map marks the current area with the player's own figure: the status page's
// portrait picture, shown again, so the figure is drawn once whatever the number of areas.
void MainScene::ShowPortraitOnMap(const engine::SceneObject& portrait) {
    const auto* picture = portrait.GetComponent<engine::ui::RawImage>();
    if (!picture || !picture->texture || !journey.map.screen) {
        return;
    }
    for (const auto& node : journey.map.screen->nodes) {
        if (!node.here) {
            continue;
        }
        if (engine::SceneObject* star = node.here->Find("Icon")) {
            star->SetActive(false);
        }
        const auto* here = node.here->GetComponent<engine::ui::UINode>();
        const engine::Vector2 size = here ? here->size() : engine::Vector2{72, 72};
        engine::SceneObject& figure =
            engine::ui::Node(*node.here, "AvatarPortrait", 0, 0, size.x, size.y);
        auto& raw = figure.AddComponent<engine::ui::RawImage>();
        raw.texture = picture->texture;
        raw.preserveAspect = true;
        raw.raycastTarget = false;
    }
}

void MainScene::BuildQuiz(engine::World& world) {
    Quiz::PlayTexts texts = UI::PlayScreenTexts(strings);
    if (auto a = progress.area.Value()) {
        texts.areaName = a->name;
    }
    play = Quiz::BuildPlayScreen(world, quiz.Assets(), texts);
    // No quiz was played: the player is told and goes back to the status page, and
    // nothing moves on (no result, no save, no next stage).
    quiz.noQuestions.Event += DelegateVoid([this] {
        engine::Log::Warning("no questions for this stage: it stays as it was");
        coreState = UI::ToInt(UI::CoreState::Status);
        popupSet = strings.Get("quiz.noQuestions");
    });

    // Each answer's page: right, wrong or out of time.
    auto& results = world.CreateObject("QuizResults");
    results.SetActive(false);
    auto& resultUI = results.AddComponent<Quiz::ResultUI>();
    resultUI.quizProgression = &quiz.quizProgression;
    resultUI.onCorrect.AddListener([this] { coreState = UI::ToInt(CoreState::ResultCorrect); });
    resultUI.onIncorrect.AddListener([this] { coreState = UI::ToInt(CoreState::ResultIncorrect); });
    resultUI.onTimeout.AddListener([this] { coreState = UI::ToInt(CoreState::ResultTimeout); });
    results.SetActive(true);
}

void MainScene::BuildProgression(engine::World& world) {
    // Each answer is scored into the current stage before anyone shows it.
    progression =
        &GameData::BuildGameProgression(world, progress, content->levels, &progressionAnswers);
}

void MainScene::SelectFirstOpenStage() {
    const auto a = progress.area.Value();
    if (!a || a->stages.empty()) {
        progress.stage = nullptr;
        return;
    }
    for (const auto& s : a->stages) {
        if (!s->Complete()) {
            progress.stage = s;
            progress.stageIndex = static_cast<int>(&s - a->stages.data());
            return;
        }
    }
    progress.stage = a->stages.back();
    progress.stageIndex = static_cast<int>(a->stages.size()) - 1;
}

void MainScene::BuildStoreScene(engine::World& world, engine::SceneObject& screens) {
    StoreChannels channels;
    channels.coreState = &coreState;
    channels.currentLevel = &progress.level;
    channels.currentLevelIndex = &progress.levelIndex;
    channels.currentArea = &progress.area;
    channels.currentStage = &progress.stage;
    channels.storeEvent = &progress.storeEvent;
    channels.onDataLoaded = &progress.dataLoaded;
    channels.saveEvent = &player.saveEvent;
    channels.dialogCamera = &dialogChannels.camera;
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
