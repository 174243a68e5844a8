// The store as the game wires it, with the demo content: the pick after a quiz
// (pointer, camera, selector), one pick per opening and its save, the way back, a
// stage without a spot, and the store showing only behind its screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/StoreWiring.h"
#include "engine/automation/Program.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Input.h"
#include "engine/ui/UINode.h"
#include "gamedata/ContentLoader.h"
#include "gamedata/ItenOptionManager.h"
#include "ui/PointerOption.h"
#include "ui/Strings.h"
#include "ui/UIPopUp.h"

namespace {

namespace fs = std::filesystem;
using UI::CoreState;

// Builds the store from the demo content in a headless program and drives it through the shared
// channels and injected input. The counters saves and completes record how often a pick is saved
// and how often the screen ends.
class StoreWiringTest : public testing::Test {
protected:
    void SetUp() override {
        // The environment is set before the program is created, because SDL reads the name of its
        // video driver when video starts.
        const fs::path content = fs::path(NUV_SOURCE_DIR) / "content";
        ::setenv("NUV_CONTENT_DIR", content.string().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        auto loaded = GameData::ContentLoader::LoadFolder(content / "gamedata");
        // On failure content is empty and error holds the reason. The assertion leaves SetUp
        // before anything uses the missing levels.
        ASSERT_TRUE(loaded.content) << loaded.error;
        levels = loaded.content->levels;
        for (const auto& l : levels) {
            l->Configure();
        }
        engine::automation::ProgramOptions options;
        options.headless = true;
        program = std::make_unique<engine::automation::Program>(options);
        ASSERT_TRUE(program->ok());
        screens = &program->world().CreateObject("Screens");
        screens->AddComponent<engine::ui::Canvas>().sortOrder = 10;
        screens->AddComponent<engine::ui::UINode>().Stretch();

        // Level, area and stage are set from the outside in, and before the store is built, so it
        // starts with a consistent position. The tests look up this first stage's spot as
        // "recepcao_1".
        level = levels[0];
        area = levels[0]->areas[0];
        stage = area.Value()->stages[0];
        app::StoreChannels ch;
        ch.coreState = &coreState;
        ch.currentLevel = &level;
        ch.currentLevelIndex = &levelIndex;
        ch.currentArea = &area;
        ch.currentStage = &stage;
        ch.storeEvent = &storeEvent;
        ch.onDataLoaded = &loadedEvent;
        ch.saveEvent = &saveEvent;
        ch.levels = levels;
        saveEvent.Event += DelegateVoid([this] { ++saves; });
        store = app::BuildStore(program->world(), *screens, strings, ch, 0);
        // A failed build reports its reason in error; the steps below need the parts of a complete
        // store.
        ASSERT_TRUE(store->error.empty()) << store->error;
        screen().onComplete.AddListener([this] { ++completes; });
        screen().Init();
        store->areaProgression.selector->Init();
        // Raised only after the store is built, so the store can receive it.
        loadedEvent.Rise();
        Frames(2);
    }
    void TearDown() override {
        program.reset();
        engine::ui::Input::BeginFrame();
    }

    UI::UIAreaProgression1& screen() { return *store->areaProgression.screen; }
    UI::UIItenSelector& selector() { return *store->areaProgression.selector; }
    // A name that is not in the table throws, so a misspelt spot ends the test with an error.
    GameData::ItenOption& Spot(const std::string& name) {
        return *store->scene.manager->options->at(name);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::ui::Input::BeginFrame();
            program->world().Frame();
        }
    }
    // Injects press and release at the button's centre, both handled in one program frame. Unlike
    // a direct call to Click(), this takes the same input path as a player's tap, so the button
    // also has to be reachable.
    void Tap(engine::ui::Button& button) {
        const auto center = button.gameObject().GetComponent<engine::ui::UINode>()->screenCenter();
        engine::render::InputEvent down;
        down.kind = engine::render::InputEvent::Kind::PointerDown;
        down.position = center;
        auto up = down;
        up.kind = engine::render::InputEvent::Kind::PointerUp;
        program->Inject(down);
        program->Inject(up);
        program->Frame();
    }
    // Runs a single frame, so a test that needs the screens to settle has to add frames itself.
    void Escape() {
        engine::render::InputEvent e;
        e.kind = engine::render::InputEvent::Kind::Key;
        e.key = "Escape";
        program->Inject(e);
        program->Frame();
    }
    // Enters the area progression by setting the state alone, without playing a quiz.
    void OpenAfterQuiz() {
        coreState = UI::ToInt(CoreState::AreaProgression);
        Frames(40);
    }
    // "-", "A", "B" or "AB": the objects the spot shows.
    static std::string Shown(const GameData::ItenOption& o) {
        // An object that is null counts as not shown. A spot with only its second object active
        // gives "B", and one with neither gives "-".
        std::string s;
        s += o.option01 && o.option01->activeSelf() ? "A" : "";
        s += o.option02 && o.option02->activeSelf() ? "B" : "";
        return s.empty() ? "-" : s;
    }
    // Looks at the whole hierarchy, so a pointer under a hidden parent counts as hidden too.
    bool PointerShows() const { return store->scene.pointer->gameObject().activeInHierarchy(); }

    // The channels first, so they outlive the program's objects.
    IntVar coreState, levelIndex;
    LevelVar level;
    AreaVar area;
    StageVar stage;
    IntPtrVar storeEvent;
    Callback loadedEvent, saveEvent;
    StringVar popupMessage;
    std::vector<std::shared_ptr<GameData::Level>> levels;
    // The store's parts are declared before the program and so are destroyed after it.
    std::unique_ptr<app::StoreParts> store;
    UI::Strings strings = UI::Strings::Load("pt-BR");
    int saves = 0, completes = 0;
    engine::LogCapture log;
    std::unique_ptr<engine::automation::Program> program;
    engine::SceneObject* screens = nullptr;
};

// Follows one visit from start to end. The submit button has two jobs: its first press opens the
// selector, and after the pick the next press ends the screen.
TEST_F(StoreWiringTest, ThePickIsStoredAndSavedAtOnceAndOnlyOnce) {
    GameData::ItenOption& spot = Spot("recepcao_1");
    EXPECT_EQ(Shown(spot), "-") << "a stage not yet played shows nothing";
    OpenAfterQuiz();
    EXPECT_EQ(screen().substate, UI::UIAreaProgression1::SubState::Intro);
    EXPECT_TRUE(PointerShows());
    EXPECT_EQ(store->pointerTarget.Value(), spot.transform);
    const auto focus = store->scene.focusPoints.at(spot.GetCameraTarget());
    EXPECT_EQ(store->focus.Value().x, focus.x) << "the camera goes to the spot";

    Tap(*store->areaProgression.submit);
    EXPECT_EQ(screen().substate, UI::UIAreaProgression1::SubState::Selecting);
    EXPECT_TRUE(selector().open());
    Frames(2);
    // The second button stores choice 1, which shows the spot's second object, "B".
    Tap(*store->areaProgression.pick[1]);
    EXPECT_EQ(stage.Value()->ItenChoice(), 1);
    EXPECT_EQ(saves, 1) << "saved as soon as it is picked";
    // Saving does not wait for the end of the screen; the player still has to press submit.
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Shown(spot), "B");

    // A second press, by hand or by a late tap, picks nothing more.
    selector().ClickOption(0);
    EXPECT_EQ(stage.Value()->ItenChoice(), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Shown(spot), "B");
    // The pointer and the selector take some frames to leave, so they are checked only after this
    // wait.
    Frames(60);
    EXPECT_FALSE(PointerShows()) << "the pointer leaves after the pick";
    EXPECT_FALSE(store->areaProgression.selector->gameObject().activeSelf());

    Tap(*store->areaProgression.submit);
    EXPECT_EQ(completes, 1);
    Tap(*store->areaProgression.submit);
    EXPECT_EQ(completes, 1) << "the screen ends once";
}

TEST_F(StoreWiringTest, ASpotWithOneObjectPicksItOnceWhetherTappedOrNot) {
    for (const bool tapFirst : {false, true}) {
        SCOPED_TRACE(tapFirst ? "tapped before the automatic pick" : "automatic pick");
        saves = 0;
        // Each pass plays a different stage, so the choice stored by the first cannot affect the
        // second, and each handler added below counts only its own pass.
        stage = area.Value()->stages[tapFirst ? 2 : 1];
        GameData::ItenOption& spot = Spot(stage.Value()->ID);
        // Leaves the spot with a single object, the case in which the selector picks by itself.
        spot.option02 = nullptr;
        int raised = 0;
        spot.OnSelectIndex += Delegate<int>([&raised](const int&) { ++raised; });
        OpenAfterQuiz();
        Tap(*store->areaProgression.submit);
        if (tapFirst) {
            // In the frame the selector opens, before its pick two frames later.
            selector().ClickOption(0);
        }
        // Ten frames are well past the automatic pick, so a second pick after the tap would show
        // up in the counts.
        Frames(10);
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(stage.Value()->ItenChoice(), 0);
        EXPECT_EQ(Shown(spot), "A");
        // Leaves the area progression, so the next pass enters it afresh.
        coreState = UI::ToInt(CoreState::Status);
        Frames(40);
    }
}

TEST_F(StoreWiringTest, GoingBackLeavesThePickAsItWas) {
    struct Case {
        bool selecting;
        bool escape;
    };
    // Covers both steps, pointing and selecting, each left once with its back button and once with
    // the back key.
    for (const Case c :
         {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.selecting ? "selecting" : "pointing") +
                     (c.escape ? ", Escape" : ", back button"));
        saves = completes = 0;
        // The choice is 1 and not 0, so a first option picked by mistake on the way out would be
        // noticed.
        stage.Value()->SetItenChoice(1);  // a choice made before, by an earlier play
        OpenAfterQuiz();
        if (c.selecting) {
            Tap(*store->areaProgression.submit);
            ASSERT_TRUE(selector().open());
        }
        if (c.escape) {
            Escape();
        } else {
            // Each step has a back button of its own, so the one that belongs to the open step is
            // tapped.
            Tap(c.selecting ? *store->areaProgression.selectorBack : *store->areaProgression.back);
        }
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(saves, 0);
        EXPECT_FALSE(selector().open());
        EXPECT_EQ(stage.Value()->ItenChoice(), 1);
        EXPECT_EQ(Shown(Spot("recepcao_1")), "B") << "the spot shows its stored choice";
        // A second press after the screen has ended must not end it again.
        Escape();
        EXPECT_EQ(completes, 1) << "once";
        coreState = UI::ToInt(CoreState::Status);
        Frames(40);
    }
}

TEST_F(StoreWiringTest, TheBackKeyClosesAShowingPopUpFirst) {
    auto& overlays = program->world().CreateObject("Overlays");
    // Sits above the screens' canvas, which has sort order 10.
    overlays.AddComponent<engine::ui::Canvas>().sortOrder = 20;
    overlays.AddComponent<engine::ui::UINode>().Stretch();
    UI::PopUpScreen popup = UI::BuildPopUp(overlays, strings, popupMessage);
    popup.popup->Init();
    // The screen knows of the pop-up only through this pointer, which the fixture leaves unset.
    screen().messagePopUp = popup.popup;
    OpenAfterQuiz();
    // Set while the screen is already open, so both want the back key at the same time.
    popupMessage = "Seu primeiro quiz está feito!";  // as the first-quiz message comes
    Frames(40);
    ASSERT_TRUE(popup.popup->showing);
    Escape();
    Frames(40);
    EXPECT_FALSE(popup.popup->showing);
    EXPECT_EQ(completes, 0) << "the key went to the pop-up";
    // With the pop-up gone, the same key now ends the screen.
    Escape();
    EXPECT_EQ(completes, 1);
}

TEST_F(StoreWiringTest, AStageWithoutASpotGoesStraightOn) {
    // The stage's ID matches no spot in the scene, so there is nothing to point at or pick.
    auto odd = std::make_shared<GameData::Stage>();
    odd->ID = "nowhere";
    stage = odd;
    OpenAfterQuiz();
    // The screen ended without a tap, so a missing spot cannot hold the player up; the log warning
    // below names the stage.
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(PointerShows());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no spot named \"nowhere\""));
}

TEST_F(StoreWiringTest, TheStoreShowsBehindItsScreensAndLooksAtTheArea) {
    // The login is a state in which the store must stay hidden.
    coreState = UI::ToInt(CoreState::Login);
    Frames(2);
    EXPECT_FALSE(store->scene.view->activeSelf());
    // The area changes before the store is shown again, so the focus has to follow the new area
    // and not the one set up at the start.
    area = levels[0]->areas[1];
    coreState = UI::ToInt(CoreState::Status);
    Frames(2);
    EXPECT_TRUE(store->scene.view->activeSelf());
    // Section centres are looked up by area ID, and the focus is expected to lie on the centre of
    // the second area.
    const auto centre = store->scene.sectionCentres.at(levels[0]->areas[1]->ID);
    EXPECT_EQ(store->focus.Value().x, centre.x);
    EXPECT_EQ(store->focus.Value().y, centre.y);
    coreState = UI::ToInt(CoreState::None);  // the quiz
    Frames(2);
    EXPECT_FALSE(store->scene.view->activeSelf());
}

}  // namespace
