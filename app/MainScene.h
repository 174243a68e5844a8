#pragma once
// The game's one scene: the backend over the configured store, the connectivity
// monitor, the question road, the reporters, the save, and every screen under the
// state machine, from the login to the status page, a stage's dialog and its quiz.
// The variables the components share live here, so they outlive the world's
// objects; Shutdown before the program goes. The pieces are built in
// MainScene*.cpp, one file per concern.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/JourneyWiring.h"
#include "app/RankingWiring.h"
#include "app/StoreWiring.h"
#include "backend/AWSHelper.h"
#include "backend/AWSShell.h"
#include "backend/BackendVariables.h"
#include "backend/PlayerFollowers.h"
#include "backend/QuestionsRepository.h"
#include "backend/StoreEventManager.h"
#include "engine/automation/Program.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "framework/Callbacks.h"
#include "framework/Variables.h"
#include "gamedata/ContentLoader.h"
#include "gamedata/EventChannels.h"
#include "gamedata/GameDataVariables.h"
#include "gamedata/GameProgression.h"
#include "gamedata/PlayerChannels.h"
#include "gamedata/PlayerSave.h"
#include "gamedata/ProgressChannels.h"
#include "gamedata/SaveSection.h"
#include "gamedata/StatisticsChannels.h"
#include "quiz/ChoiceScreens.h"
#include "quiz/Configurator.h"
#include "quiz/PlayChannels.h"
#include "quiz/ProgressionAnswers.h"
#include "quiz/QuestionThemes.h"
#include "quiz/QuestionsSorter.h"
#include "quiz/QuizAssets.h"
#include "ui/AvatarEditorScreen.h"
#include "ui/DialogChannels.h"
#include "ui/DialogScene.h"
#include "ui/QuizLeave.h"
#include "ui/Strings.h"
#include "ui/UIAvatar.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UICore.h"
#include "ui/UIDialog.h"
#include "ui/UILogin.h"
#include "ui/UIPopUp.h"
#include "ui/UIQuizSummary.h"
#include "ui/UIResultCorrect.h"
#include "ui/UIResultIncorrect.h"
#include "ui/UIResultTimeout.h"
#include "ui/UIStatus.h"

namespace app {

class MainScene {
public:
    MainScene() = default;
    MainScene(const MainScene&) = delete;
    MainScene& operator=(const MainScene&) = delete;
    ~MainScene();

    static constexpr const char* BOOT_SCENE = "Boot";
    static constexpr const char* MAIN_SCENE = "Main";

    // The game's start on `program`: the boot scene's splash shows for `splashWait`
    // seconds, loads the main scene (Build) additively with its progress on the bar,
    // and goes. A main scene that cannot be built fails the frame that loads it with
    // a std::runtime_error carrying `error`.
    void Boot(engine::automation::Program& program, const engine::Settings& settings,
              const GameData::GameContent& content, const std::filesystem::path& contentFolder,
              double splashWait);

    // False (with the reason in `error`) when the content cannot be used.
    bool Build(engine::automation::Program& program, const engine::Settings& settings,
               const GameData::GameContent& content, const std::filesystem::path& contentFolder);
    // Lets the backend's reads finish and lets go of it, while the world still stands.
    void Shutdown();

    std::string error;

private:
    static constexpr float AVATAR_EDITOR_DELAY = 0.1f;

    void SelectFirstOpenStage();
    void ShowPortraitOnMap(const engine::SceneObject& portrait);
    void BuildAvatarEditor(engine::SceneObject& screens, engine::World& world);
    void BuildQuiz(engine::World& world);
    void StartStageQuiz();
    // The summary after the last answer, and leaving a quiz with the back key.
    void BuildQuizEnds(engine::World& world);
    void BuildProgression(engine::World& world);
    void BuildProgress(engine::World& world);
    // The question road: repository, selection, pictures, configurator, statistics.
    void BuildQuestions(engine::World& world, const engine::Settings& settings);
    // Campaigns and the weekly cleaning area.
    void BuildEvents(engine::World& world);
    // Activity reports, the device's place, and the save with all its sections.
    void BuildReporters(engine::World& world);
    // The first-time moments and their messages.
    void BuildActions(engine::World& world);
    // The store the player furnishes and the pick after a quiz.
    void BuildStoreScene(engine::World& world, engine::SceneObject& screens);

    bool embedded = true;
    std::filesystem::path contentFolder;
    std::function<bool()> safe;
    std::shared_ptr<const GameData::GameContent> content;
    UI::Strings strings = UI::Strings::Load("pt-BR");

    IntVar coreState;
    FloatVar loadProgress;
    // Where the player is and how far they got; the statistics; who the player is.
    GameData::ProgressChannels progress;
    GameData::StatisticsChannels stats;
    GameData::PlayerChannels player;
    // The current area's theme, published by its AreaTheme.
    StringVar areaName;
    ColorVar areaPrimaryColor, areaSecondaryColor;
    Callback onNewTheme;
    StringVar popupSet;
    UI::DialogChannels dialogChannels;
    // The quiz session's channels.
    Quiz::PlayChannels quiz;
    Quiz::ProgressionAnswers progressionAnswers{quiz.quizProgression};
    AWSAPIObj awsObj;
    AWSShellObj awsShellObj;
    NuvPlayerObj playerObj;
    // Records on the device the store has not confirmed yet (-1 until known).
    IntVar unsentRecords{-1};
    GameData::GameProgression* progression = nullptr;
    GameData::PlayerSave* save = nullptr;
    engine::SceneObject* progressObject = nullptr;
    ActionsEvent::GenericActionsManager* actions = nullptr;
    // The question road.
    Callback quizInit, quizPrepare;
    IntPtrVar questionThemesPtr;
    AwsApi::Questions::QuestionsRepository* repository = nullptr;
    Quiz::QuestionsSorter* sorter = nullptr;
    Quiz::Configurator* configurator = nullptr;
    QuestionThemes* themes = nullptr;
    std::unique_ptr<GameData::SaveSection> themeSection;
    // Campaigns and cleaning.
    GameData::EventChannels events;
    StoreEventManager* campaigns = nullptr;
    std::unique_ptr<GameData::SaveSection> campaignSection;

    AWSShell* shell = nullptr;
    UI::UICore* core = nullptr;
    Dialog::Scene* dialogScene = nullptr;
    UI::LoginScreen login;
    UI::AvatarScreen avatar;
    UI::AvatarEditorScreen avatarEditor;
    UI::StatusScreen status;
    UI::DialogScreen dialog;
    UI::ResultCorrectScreen correct;
    UI::ResultIncorrectScreen incorrect;
    UI::ResultTimeoutScreen timeout;
    UI::QuizSummaryScreen summary;
    UI::QuizLeave* quizLeave = nullptr;
    Quiz::PlayScreen play;
    UI::PopUpScreen popup;
    UI::ChoicePopUpScreen choice;
    RankingAssets rankingAssets;
    RankingParts rankings;
    std::unique_ptr<StoreParts> store;
    // The level selector and map, badges, backgrounds (app/JourneyWiring).
    Journey journey;
};

}  // namespace app
