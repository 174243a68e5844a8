// The journey as the game wires it (BuildJourney): after a quiz on a level with the map the
// map shows that level, a level selection saves and prepares the next quiz, the outcome
// events tell the player, the badge card follows the progression, and the back key on the
// status page asks before leaving the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/JourneyWiring.h"
#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "framework/FrameSkipper.h"
#include "gamedata/BadgesManager.h"
#include "gamedata/GameProgression.h"
#include "ui/BackgoundManager.h"
#include "ui/Strings.h"
#include "ui/UIBadge.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UICore.h"
#include "ui/UIPopUp.h"
#include "ui/UIStatus.h"

namespace {

using UI::CoreState;
using UI::ToInt;

// Builds a level of two areas with two stages each. For "L0" the areas are L0a and L0b, and the
// stages run from L0a0 and L0a1 to L0b0 and L0b1, so every ID is unique across the levels.
std::shared_ptr<GameData::Level> MapLevel(const std::string& name) {
    auto level = std::make_shared<GameData::Level>();
    level->levelName = name;
    level->pointZonePass = 0;
    level->questionEasyPoints = 10;
    level->progressionType = GameData::ProgressionType::SceneProgression;
    for (const char* id : {"a", "b"}) {
        auto area = std::make_shared<GameData::Area>();
        area->ID = name + id;
        area->name = name + id;
        for (int i = 0; i < 2; ++i) {
            auto s = std::make_shared<GameData::Stage>();
            s->ID = area->ID + std::to_string(i);
            // One easy question per stage matches the single right answer that PlayStage gives, so
            // one call finishes one stage.
            s->questionsEasy = 1;
            area->stages.push_back(s);
        }
        level->areas.push_back(area);
    }
    auto badge = std::make_shared<GameData::Badge>();
    badge->badgeName = name + " badge";
    // Only the first stage carries a badge, so the badge card is expected after that stage.
    level->areas[0]->stages[0]->badge = badge;
    return level;
}

// Builds the progression, the screens and the pop-ups in a headless program and joins them through
// BuildJourney. The shared variables are the fixture's own members, so a test can set or read what
// the parts exchange without going through the screens.
class JourneyWiringTest : public testing::Test {
protected:
    void SetUp() override {
        // The choice pop-up keeps static state, which would otherwise carry over from an earlier
        // test.
        UI::UIChoicePopUp::ResetShared();
        engine::automation::ProgramOptions options;
        options.headless = true;
        program = std::make_unique<engine::automation::Program>(options);
        ASSERT_TRUE(program->ok());
        for (int i = 0; i < 4; ++i) {
            levels.push_back(MapLevel("L" + std::to_string(i)));
        }
        auto& world = program->world();

        auto& p = world.CreateObject("Progression");
        // The object stays inactive while its fields are filled, so the component is enabled with
        // its full wiring.
        p.SetActive(false);
        progression = &p.AddComponent<GameData::GameProgression>();
        progression->onPostQuizEndUpdates = &postQuizUpdate;
        progression->gameProgressionUpdate = &progressUpdate;
        progression->levels = levels;
        progression->currentLevel = &level;
        progression->currentArea = &area;
        progression->currentStage = &stage;
        progression->totalLevels = &totalLevels;
        progression->currentLevelIndex = &levelIndex;
        progression->currentAreaIndex = &areaIndex;
        progression->currentStageIndex = &stageIndex;
        progression->maxLevel = &maxLevel;
        progression->maxArea = &maxArea;
        progression->maxStage = &maxStage;
        progression->currentAreaProgress = &areaProgress;
        progression->currentLevelProgress = &levelProgress;
        progression->currentLevelPointProgress = &pointProgress;
        progression->stagePoints = &stagePoints;
        progression->points = &points;
        progression->onDataLoaded = &dataLoaded;
        progression->onLevelSelect = &levelSelect;
        progression->onLevelSelectAndReset = &levelSelectAndReset;
        p.SetActive(true);
        // Comes after activation, so a subscription made on enabling is already in place.
        dataLoaded.Rise();

        screens = &world.CreateObject("Screens");
        screens->AddComponent<engine::ui::Canvas>();
        screens->AddComponent<engine::ui::UINode>().Stretch();
        // The screens follow the same pattern: they stay inactive until BuildJourney has connected
        // everything.
        screens->SetActive(false);
        core = &screens->AddComponent<UI::UICore>();
        core->state = &coreState;
        core->initialState = CoreState::Status;
        core->currentLevel = &level;
        core->currentLevelIndex = &levelIndex;
        core->currentArea = &area;
        core->onQuizEnd = &gameEnd;
        core->postQuizUpdate = &postQuizUpdate;
        core->onQuizProgressUpdate = &progressUpdate;
        core->avatarSelection = &avatarSelection;
        core->currentStoreEvent = &storeEvent;
        status = UI::BuildStatusScreen(*screens, strings, coreState);
        status.status->currentArea = &area;
        status.status->currentLevel = &level;
        status.status->currentLevelIndex = &levelIndex;
        auto& overlays = world.CreateObject("Overlays");
        // The higher sort order puts the pop-ups above the screens' canvas.
        overlays.AddComponent<engine::ui::Canvas>().sortOrder = 10;
        overlays.AddComponent<engine::ui::UINode>().Stretch();
        popup = UI::BuildPopUp(overlays, strings, popupSet);
        choice = UI::BuildChoicePopUp(overlays);
        popup.popup->Init();
        choice.popup->Init();
        // The area progression goes straight on a frame later, as the game's stand-in does.
        coreState.ValueChange += DelegateGeneric<int>([this](const int& s) {
            if (s == ToInt(CoreState::AreaProgression)) {
                FrameSkipper::Skip([this] { core->PosQuizEndUpdatedDone(); }, 1);
            }
        });
        // The counters record how often each event is raised. Setting up may raise them too, so a
        // test compares with a count taken just before its own step.
        saveEvent.Event += DelegateVoid([this] { ++saves; });
        quizPrepare.Event += DelegateVoid([this] { ++prepares; });

        // The entries are matched by position. Several neighbours have the same pointer type, such
        // as the index variables, so two swapped entries would still compile and would wire the
        // wrong channel.
        app::BuildJourney(journey, {&world,          screens,
                                    &overlays,       &strings,
                                    levels,          &coreState,
                                    &level,          &area,
                                    &stage,          &levelIndex,
                                    &areaIndex,      &maxLevel,
                                    &totalLevels,    &popupSet,
                                    &primary,        &secondary,
                                    &onNewTheme,     &saveEvent,
                                    &quizPrepare,    &gameStart,
                                    &gameEnd,        &gameResult,
                                    &progressUpdate, core,
                                    progression,     &status,
                                    popup.popup,     [this] { ++quits; },
                                    &levelSelect,    &levelSelectAndReset});
        screens->SetActive(true);
        // Forty frames give state changes and delayed calls time to settle before a test looks at
        // the result.
        Frames(40);
    }
    void TearDown() override {
        // The program goes first, so the world's objects are gone before the pop-up's shared state
        // is reset.
        program.reset();
        UI::UIChoicePopUp::ResetShared();
    }
    // The world is stepped directly here and not through program->Frame(), so each step opens its
    // own input frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::ui::Input::BeginFrame();
            program->world().Frame();
        }
    }
    // The event is queued and then taken up by one full program frame; the frames after it let the
    // screens react.
    void Key(const char* name) {
        engine::render::InputEvent e;
        e.kind = engine::render::InputEvent::Kind::Key;
        e.key = name;
        program->Inject(e);
        program->Frame();
        Frames(40);
    }
    // A quiz on the current stage, all right, then its end as the session raises it.
    void PlayStage() {
        // The order follows a real quiz: start, answer, result, end. The result is replaced before
        // gameEnd is raised, so a listener to the end finds a result that is not null.
        gameStart.Rise();
        progression->OnQuizProgression(true, "Easy");
        gameResult = std::make_shared<Quiz::QuizResult>();
        gameEnd.Rise();
        Frames(40);
    }

    engine::LogCapture log;
    UI::Strings strings = UI::Strings::Load("pt-BR");
    std::vector<std::shared_ptr<GameData::Level>> levels;
    // Members are destroyed in reverse order, so these channels outlive the program, whose objects
    // hold pointers to them.
    IntVar coreState, levelIndex, areaIndex, stageIndex, maxLevel, maxArea, maxStage, totalLevels,
        stagePoints, points, avatarSelection{1};
    FloatVar areaProgress, levelProgress, pointProgress;
    LevelVar level;
    AreaVar area;
    StageVar stage;
    IntPtrVar storeEvent;
    StringVar popupSet;
    ColorVar primary, secondary;
    Callback onNewTheme, saveEvent, quizPrepare, gameStart, gameEnd, postQuizUpdate, progressUpdate,
        dataLoaded;
    QuizResultVar gameResult;
    CallbackInt levelSelect, levelSelectAndReset;
    int saves = 0, prepares = 0, quits = 0;
    app::Journey journey;
    std::unique_ptr<engine::automation::Program> program;
    // These pointers lead into the program's world and are not owned here; they are invalid once
    // TearDown has reset the program.
    GameData::GameProgression* progression = nullptr;
    engine::SceneObject* screens = nullptr;
    UI::UICore* core = nullptr;
    UI::StatusScreen status;
    UI::PopUpScreen popup;
    UI::ChoicePopUpScreen choice;
};

// Plays eight quizzes, four for each of two levels. The first four finish L0 and move levelIndex
// to 1; the next four finish L1 and move it to 2. The map has to follow the level of the quiz just
// played, which differs from the current level right after a level's last stage.
TEST_F(JourneyWiringTest, AfterAQuizTheMapShowsTheLevelJustPlayedThenTheStatusPage) {
    ASSERT_EQ(coreState.Value(), ToInt(CoreState::Status));
    PlayStage();
    EXPECT_EQ(coreState.Value(), ToInt(CoreState::LevelProgression));
    EXPECT_EQ(journey.map.nextLabel->text(), "Continuar");
    // The first stage had a badge: its card is up over the map.
    EXPECT_TRUE(journey.badgeCard->cardShowing());
    journey.map.next->Click();
    Frames(40);
    EXPECT_EQ(coreState.Value(), ToInt(CoreState::Status));

    // The level's last stage: the map shows the finished level, not the next one.
    for (int i = 0; i < 3; ++i) {
        // Together with the quiz above, these three make up the four stages of L0.
        PlayStage();
        journey.map.next->Click();
        Frames(40);
    }
    EXPECT_EQ(levelIndex.Value(), 1);
    PlayStage();
    // After one stage of L1, the level played and the current level are the same.
    EXPECT_EQ(journey.mapLevel.Value(), levels[1]);
    for (int i = 0; i < 3; ++i) {
        // The click comes before the quiz here, unlike in the loop above, so the loop ends with
        // the map still open after L1's fourth stage.
        journey.map.next->Click();
        Frames(40);
        PlayStage();
    }
    EXPECT_EQ(levelIndex.Value(), 2);
    EXPECT_EQ(journey.mapLevel.Value(), levels[1]) << "the level just finished";
    EXPECT_EQ(coreState.Value(), ToInt(CoreState::LevelProgression));
}

// Covers the two ways into the map from the status page: on the way to a quiz it moves on by
// itself, and when opened with its own button it waits for the player.
TEST_F(JourneyWiringTest, PlayFromTheStatusPageGoesThroughTheMapToTheDialog) {
    // The fixture attaches nothing to the play button itself, so the test links it to the core.
    status.play->onClick.AddListener([this] { core->OnSubmitStatus(); });
    status.play->Click();
    Frames(40);
    // Nothing on the map was clicked, so reaching the dialog shows that the map went on alone.
    EXPECT_EQ(coreState.Value(), ToInt(CoreState::Dialog));
    // From the status page's own button the map stays, and goes back with the back key.
    coreState = ToInt(CoreState::Status);
    Frames(40);
    journey.mapButton->Click();
    Frames(40);
    EXPECT_EQ(coreState.Value(), ToInt(CoreState::LevelProgression));
    // The button reads "Jogar" here but "Continuar" after a quiz, so its text depends on how the
    // map was reached.
    EXPECT_EQ(journey.map.nextLabel->text(), "Jogar");
    Key("Escape");
    EXPECT_EQ(coreState.Value(), ToInt(CoreState::Status));
}

TEST_F(JourneyWiringTest, ReplayingAFinishedLevelAsksSavesAndPreparesItsFirstStage) {
    // Gives L0 the progress that the replay has to wipe. Without it, the check below that the
    // first stage is incomplete would prove nothing.
    levels[0]->Fill();
    // With level 1 as the furthest level and also the current one, L0 lies behind the player and
    // can be chosen for a replay.
    maxLevel = 1;
    progression->SelectLevel(1);
    journey.levelsButton->Click();
    Frames(40);
    ASSERT_EQ(coreState.Value(), ToInt(CoreState::LevelSelection));
    journey.selector.buttons[0]->OnClick();
    ASSERT_TRUE(UI::UIChoicePopUp::showing);
    // The message for a completed level is expected, which shows that the selector noticed L0's
    // progress.
    EXPECT_EQ(choice.popup->stringMessage->text(),
              journey.selectorTexts.popupMessageComplete.Value());
    // Taken while the question is showing, so only what the answer causes is counted.
    const int savesBefore = saves, preparesBefore = prepares;
    // Option 1 confirms here, whereas in the question about leaving the game option 1 means
    // staying.
    choice.popup->OnClick(1);
    Frames(40);
    EXPECT_EQ(levelIndex.Value(), 0);
    EXPECT_FALSE(levels[0]->areas[0]->stages[0]->Complete()) << "the level's progress is gone";
    // Both sides are shared pointers, so this checks for the very same stage object and not just
    // an equal one.
    EXPECT_EQ(stage.Value(), levels[0]->areas[0]->stages[0]);
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_EQ(prepares, preparesBefore + 1);
    EXPECT_EQ(coreState.Value(), ToInt(CoreState::Status));
    // Nothing was earned by the reset.
    EXPECT_FALSE(journey.badgeCard->cardShowing());
}

// Raises each outcome event directly, without playing up to it, and compares the pop-up's message
// with the text stored under the matching key.
TEST_F(JourneyWiringTest, TheOutcomeEventsTellThePlayerWhatHappened) {
    struct Case {
        SceneEvent<>* event;
        const char* key;
    };
    const Case cases[] = {{&progression->onGameOver, "progress.gameOver"},
                          {&progression->onStoreEventEnd, "progress.storeEventEnd"},
                          {&progression->onCleaningEnd, "progress.cleaningEnd"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Cleared first, so the message of the previous case cannot satisfy this one.
        popupSet.Value("");
        c.event->Invoke();
        EXPECT_EQ(popupSet.Value(), strings.Get(c.key));
        // The comparison above would also hold if both texts were empty; this rules that out.
        EXPECT_FALSE(popupSet.Value().empty());
    }
}

// Asks three times: the first question is answered with stay, the second is closed by the key
// itself, and the third is answered with leave. Only the last may raise quits.
TEST_F(JourneyWiringTest, TheBackKeyOnTheStatusPageAsksBeforeLeavingTheGame) {
    Key("Escape");
    ASSERT_TRUE(UI::UIChoicePopUp::showing);
    EXPECT_EQ(choice.popup->stringMessage->text(), "Sair do jogo?");
    choice.popup->OnClick(1);  // stay
    Frames(40);
    EXPECT_EQ(quits, 0);
    // The back key that closes the question does not ask it again at once.
    Key("Escape");
    ASSERT_TRUE(UI::UIChoicePopUp::showing);
    // The key reaches the open question and closes it, which must count as staying.
    Key("Escape");
    EXPECT_FALSE(UI::UIChoicePopUp::showing);
    EXPECT_EQ(quits, 0);
    Key("Escape");
    ASSERT_TRUE(UI::UIChoicePopUp::showing);
    choice.popup->OnClick(0);
    // Checked without running a frame, so the answer has to call the quit function at once.
    EXPECT_EQ(quits, 1);
}

// Clicking a button in code works even when something covers it. This test asks the canvas what
// lies at each button's centre, so a button that is covered or misplaced fails.
TEST_F(JourneyWiringTest, EveryButtonOfTheJourneyTakesATapWhereItIsDrawn) {
    auto* canvas = screens->GetComponent<engine::ui::Canvas>();
    auto tapReaches = [canvas](engine::ui::Button* button) {
        const auto* node = button->gameObject().GetComponent<engine::ui::UINode>();
        const engine::ui::UINode* hit = canvas->HitTest(node->screenCenter());
        // The hit may be a child such as the button's label, so the search climbs to the nearest
        // object with a Button and accepts it only if it is the expected one. With no hit the loop
        // is skipped and the answer is false.
        for (const engine::SceneObject* o = hit ? &hit->gameObject() : nullptr; o;
             o = o->parent()) {
            if (o->GetComponent<engine::ui::Button>()) {
                return o == &button->gameObject();
            }
        }
        return false;
    };
    EXPECT_TRUE(tapReaches(journey.levelsButton));
    EXPECT_TRUE(tapReaches(journey.mapButton));
    // Each screen is opened before its buttons are tested, since they have to be hit where they
    // are shown.
    journey.levelsButton->Click();
    Frames(40);
    for (auto* b : journey.selector.buttons) {
        EXPECT_TRUE(tapReaches(b->gameObject().GetComponent<engine::ui::Button>()))
            << b->levelIndex;
    }
    EXPECT_TRUE(tapReaches(journey.selector.back));
    // Returns to the status page, where the button that opens the map is.
    journey.selector.back->Click();
    Frames(40);
    journey.mapButton->Click();
    Frames(40);
    EXPECT_TRUE(tapReaches(journey.map.next));
    EXPECT_TRUE(tapReaches(journey.map.back));
}

}  // namespace
