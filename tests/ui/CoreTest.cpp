// The screen state machine, the screens' presentation steps and the boot splash,
// on the stepped clock (0.1 s a frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/ui/UINode.h"
#include "gamedata/StoreEvent.h"
#include "tests/support/WaitFor.h"
#include "ui/MainScreensWiring.h"
#include "ui/PassThroughScreen.h"
#include "ui/Splash.h"
#include "ui/UIBase.h"
#include "ui/UICore.h"

namespace {

using GameData::ProgressionType;
using UI::CoreState;
using UI::UIBase;

// Notes its name in a list shared with the other recorders when Init is called, so the list shows
// both who was initialised and in what order. The list belongs to the test, and calls must be set
// before the first frame because Init dereferences it.
class Recorder : public UI::UIBaseInit {
public:
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void Init() override { calls->push_back(name); }
};

// Holds the assets that a UICore and its screens point at, plus a level whose area has two stages
// and a separate clean area with one. A test calls MakeCore, runs one frame so the core starts,
// then writes state or raises a channel and reads the outcome from state, steps and endContent.
// Screens made by Screen append their name and step to steps, so one list gives the order across
// screens.
class CoreFixture : public testing::Test {
protected:
    // world is already constructed when this body runs, although it is the last member, so it can
    // be made current here.
    CoreFixture() {
        engine::World::SetCurrent(&world);
        level->progressionType = ProgressionType::None;
        // Two stages, so a test can have the area in progress (first complete, second not) as well
        // as finished.
        area->stages.push_back(std::make_shared<GameData::Stage>());
        area->stages.push_back(std::make_shared<GameData::Stage>());
        level->areas.push_back(area);
        progress.level = level;
        progress.area = area;
        // With a single stage, completing stages[0] completes the whole clean area.
        cleanArea->stages.push_back(std::make_shared<GameData::Stage>());
        progress.clean = cleanArea;
    }
    // Clears the current world before the members go, so the global pointer never refers to a
    // destroyed world.
    ~CoreFixture() override { engine::World::SetCurrent(nullptr); }

    // Builds the core over the fixture's own assets. Passing false leaves out the two screens, for
    // tests of the state rules alone, and login and status then stay null.
    UI::UICore& MakeCore(bool withScreens = true) {
        auto& root = world.CreateObject("Screens");
        // The root stays inactive until the core and its screens are wired, so nothing that runs
        // on activation meets an unset field.
        root.SetActive(false);
        core = &UI::AddCore(root, {&state, &progress, &player, &quizEnd});
        core->onEndContent.AddListener([this] { ++endContent; });
        if (withScreens) {
            // Login is created before Status and so hears each state change first; the expected
            // step lists depend on this order.
            login = &Screen(root, "Login", CoreState::Login);
            status = &Screen(root, "Status", CoreState::Status);
        }
        root.SetActive(true);
        return *core;
    }
    // Adds a screen below parent that plays in when state becomes id. Its object is left inactive:
    // the screen itself has to activate it for the intro.
    UIBase& Screen(engine::SceneObject& parent, const std::string& name, CoreState id) {
        auto& o = parent.CreateChild(name);
        o.SetActive(false);
        auto& s = o.AddComponent<UIBase>();
        s.IDState = id;
        s.coreState = &state;
        // The name is captured by value because the listener outlives this call.
        s.onIntro.AddListener([this, name] { steps.push_back(name + ".intro"); });
        s.onShow.AddListener([this, name] { steps.push_back(name + ".show"); });
        s.onOutro.AddListener([this, name] { steps.push_back(name + ".outro"); });
        s.onHidden.AddListener([this, name] { steps.push_back(name + ".hidden"); });
        return s;
    }
    // Turns seconds into frames of 0.1 s. The added 0.5 rounds to the nearest frame, so a product
    // that falls just short of a whole number loses none: 0.2 gives 2 frames and 0.5 gives 5.
    void Seconds(double s) { world.RunFrames(static_cast<std::uint64_t>(s * 10 + 0.5)); }

    // Already holds Login before any core exists, so the first screen cannot depend on the value
    // changing.
    IntVar state{ToInt(CoreState::Login)};
    GameData::ProgressChannels progress;
    GameData::PlayerChannels player;
    Callback quizEnd;
    std::shared_ptr<GameData::Level> level = std::make_shared<GameData::Level>();
    std::shared_ptr<GameData::Area> area = std::make_shared<GameData::Area>();
    std::shared_ptr<GameData::Area> cleanArea = std::make_shared<GameData::Area>();
    UI::UICore* core = nullptr;
    UIBase* login = nullptr;
    UIBase* status = nullptr;
    std::vector<std::string> steps;
    int endContent = 0;
    // Last, so it goes first: the screens unsubscribe from the assets above.
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
};

// The tree is a (inactive) with child a1, then b. The expected order a, a1, b is depth first: a
// parent, then its children, then its next sibling. a1 is initialised although its parent is
// inactive.
TEST_F(CoreFixture, StartInitsEveryChildInHierarchyOrderActiveOrNot) {
    std::vector<std::string> calls;
    auto& root = world.CreateObject("Screens");
    root.SetActive(false);
    auto& c = root.AddComponent<UI::UICore>();
    c.state = &state;
    // Returns the new object so that a further recorder can be nested under it.
    auto add = [&](engine::SceneObject& parent, const std::string& name, bool active) {
        auto& o = parent.CreateChild(name);
        o.SetActive(active);
        auto& r = o.AddComponent<Recorder>();
        r.calls = &calls;
        r.name = name;
        return &o;
    };
    auto* a = add(root, "a", false);
    add(*a, "a1", true);
    add(root, "b", true);
    root.SetActive(true);
    world.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "a1", "b"}));
}

// An assignment of the value already held brings no screen in, so the core has to start the first
// screen in another way. Status gets no step at all, not even an outro, because it was never up.
TEST_F(CoreFixture, InitialScreenPlaysInEvenWhenTheAssetAlreadyHoldsItsState) {
    MakeCore();
    world.Frame();
    EXPECT_EQ(state.Value(), ToInt(CoreState::Login));
    EXPECT_EQ(login->state, UIBase::State::Intro);
    EXPECT_TRUE(login->gameObject().activeSelf());
    EXPECT_EQ(status->state, UIBase::State::Hidden);
    Seconds(0.5);
    EXPECT_EQ(login->state, UIBase::State::Showing);
    EXPECT_EQ(steps, (std::vector<std::string>{"Login.intro", "Login.show"}));
}

// Each change must cancel the step still pending from the one before. The first intro would end in
// a show and the interrupted outro in a hide; if either survived, an extra Login.show or
// Login.hidden would turn up in steps, or Login would end up inactive.
TEST_F(CoreFixture, ChangeMidIntroCancelsShowAndChangingBackMidOutroCancelsHide) {
    MakeCore();
    world.Frame();
    Seconds(0.2);  // Login still in its intro
    state = ToInt(CoreState::Status);
    EXPECT_EQ(login->state, UIBase::State::Outro);
    EXPECT_EQ(status->state, UIBase::State::Intro);
    Seconds(0.2);
    state = ToInt(CoreState::Login);  // Login's outro interrupted
    EXPECT_EQ(login->state, UIBase::State::Intro);
    EXPECT_EQ(status->state, UIBase::State::Outro);
    // Long enough for both the restarted intro and the outro of Status to finish, and for any step
    // left over from before to show itself.
    Seconds(1);
    EXPECT_EQ(login->state, UIBase::State::Showing);
    EXPECT_TRUE(login->gameObject().activeSelf());
    EXPECT_EQ(status->state, UIBase::State::Hidden);
    EXPECT_FALSE(status->gameObject().activeSelf());
    // No stale Show or Hide ran: each step happened exactly where the rules put it.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"Login.intro", "Login.outro", "Status.intro", "Login.intro",
                                        "Status.outro", "Login.show", "Status.hidden"}));
    // The same state again changes nothing.
    state = ToInt(CoreState::Login);
    // Seven is the length of the list above, so setting the same state again must not replay the
    // intro.
    EXPECT_EQ(steps.size(), 7u);
}

// A hidden screen's object is inactive, yet it has to react when its state returns, so its
// subscription must survive deactivation. Later siblings draw over earlier ones, which is why the
// incoming screen is expected as the last child.
TEST_F(CoreFixture, HiddenScreensKeepListeningAndTheNewScreenDrawsOnTop) {
    MakeCore();
    world.Frame();
    Seconds(1);
    state = ToInt(CoreState::Status);
    Seconds(1);
    EXPECT_FALSE(login->gameObject().activeSelf());
    EXPECT_EQ(&status->gameObject(), core->gameObject().children().back().get());
    state = ToInt(CoreState::Login);
    EXPECT_EQ(login->state, UIBase::State::Intro);
    EXPECT_EQ(&login->gameObject(), core->gameObject().children().back().get());
}

// The expected values follow from fades of 0.25 s each. Fading in, the opacity is 1 - (1 - t)²,
// and fading out it is 1 - t², where t is the part of the fade that has passed. An incoming screen
// waits out the 0.25 s of the outgoing one.
TEST_F(CoreFixture, TheOutgoingScreenFadesOutBeforeTheIncomingFadesIn) {
    MakeCore();
    auto& node = login->gameObject().AddComponent<engine::ui::UINode>();
    auto& next = status->gameObject().AddComponent<engine::ui::UINode>();
    world.Frame();  // Login's intro starts (0.5 s), with no screen to wait for
    // One frame is 0.1 of 0.25 s, so t is 0.4 and the opacity 1 - 0.6² = 0.64.
    Seconds(0.1);
    EXPECT_NEAR(node.groupAlpha, 1 - 0.6f * 0.6f, 0.01f) << "the first screen fades in at once";
    Seconds(0.2);
    EXPECT_FLOAT_EQ(node.groupAlpha, 1.0f);
    Seconds(0.3);
    state = ToInt(CoreState::Status);
    // t is 0.4 again, but on the way out: 1 - 0.4² = 0.84.
    Seconds(0.1);
    EXPECT_NEAR(node.groupAlpha, 1 - 0.4f * 0.4f, 0.01f) << "ease-in: slow at first";
    EXPECT_FLOAT_EQ(next.groupAlpha, 0.0f) << "nothing shows while the outgoing screen fades";
    // Now 0.3 s after the change. The outgoing fade ended at 0.25 s, so the incoming one is 0.05 s
    // in: t is 0.2 and the opacity 1 - 0.8² = 0.36.
    Seconds(0.2);
    EXPECT_FLOAT_EQ(node.groupAlpha, 0.0f);
    EXPECT_NEAR(next.groupAlpha, 1 - 0.8f * 0.8f, 0.01f) << "ease-out: quick at first";
    Seconds(0.3);
    EXPECT_FLOAT_EQ(next.groupAlpha, 1.0f);
    EXPECT_FALSE(login->gameObject().activeSelf());
    // Back before the outro ends: the intro goes on from the opacity reached.
    state = ToInt(CoreState::Login);
    // Status fades for one frame, down to 0.84, while Login is still waiting its turn and stays at
    // 0. Turning back must therefore leave Status at 0.84 at once, with no jump to 0 or 1.
    Seconds(0.1);
    state = ToInt(CoreState::Status);
    EXPECT_NEAR(next.groupAlpha, 0.84f, 0.02f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(next.groupAlpha, 1.0f);
    EXPECT_FLOAT_EQ(node.groupAlpha, 0.0f);
}

// An avatarSelection of 0 counts as no avatar chosen and sends the player to choose one; 7 stands
// for a choice already made.
TEST_F(CoreFixture, LoginAndAvatarRules) {
    MakeCore(false);
    world.Frame();
    player.avatarSelection = 0;
    core->OnLogin();
    EXPECT_EQ(state.Value(), ToInt(CoreState::AvatarSelection));
    player.avatarSelection = 7;
    core->OnLogin();
    EXPECT_EQ(state.Value(), ToInt(CoreState::Status));
    // Moves off Status, so the next check cannot pass on the value left by the previous one.
    state = 0;
    core->OnClickSubmitAvatar();
    EXPECT_EQ(state.Value(), ToInt(CoreState::Status));
}

// Each case sets up the level index, the progression type, the campaign and the clean area, then
// submits the status page once.
TEST_F(CoreFixture, SubmitStatusRules) {
    MakeCore(false);
    world.Frame();
    struct Case {
        int levelIndex;
        ProgressionType type;
        bool campaign;  // a running campaign
        bool campaignCompleted;
        bool cleanComplete;
        CoreState expected;  // None: onEndContent, state unchanged
    };
    // Content ends from level index 3 on, and only when the clean area is complete and no campaign
    // is still unfinished. Index 2 with the same inputs still opens the dialog, and at index 3
    // either an unfinished campaign or an incomplete clean area keeps the player going. The end of
    // content also wins over scene progression, as the fifth case shows.
    const Case cases[] = {
        {0, ProgressionType::SceneProgression, false, false, true, CoreState::LevelProgression},
        {2, ProgressionType::None, false, false, true, CoreState::Dialog},
        {2, ProgressionType::Event, false, false, true, CoreState::Dialog},
        {3, ProgressionType::None, false, false, true, CoreState::None},
        {3, ProgressionType::SceneProgression, true, true, true, CoreState::None},
        {3, ProgressionType::None, true, false, true, CoreState::Dialog},
        {3, ProgressionType::None, false, false, false, CoreState::Dialog},
        {4, ProgressionType::None, true, true, false, CoreState::Dialog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.levelIndex);
        progress.levelIndex = c.levelIndex;
        level->progressionType = c.type;
        if (c.campaign) {
            auto ev = std::make_shared<GameData::StoreEvent>();
            ev->completed = c.campaignCompleted;
            progress.storeEvent.Set(ev);
        } else {
            // Empties the channel, so a campaign set by an earlier case does not carry over.
            progress.storeEvent = 0;
        }
        cleanArea->stages[0]->SetComplete(c.cleanComplete);
        // A marker value: it must survive when content ends and be replaced in the other cases.
        state = 99;
        endContent = 0;
        core->OnSubmitStatus();
        if (c.expected == CoreState::None) {
            EXPECT_EQ(endContent, 1);
            EXPECT_EQ(state.Value(), 99);
        } else {
            EXPECT_EQ(endContent, 0);
            EXPECT_EQ(state.Value(), ToInt(c.expected));
        }
    }
}

// The core raises postQuizUpdate to ask for the progression update and goes on when progressUpdate
// answers. With type None it asks as soon as the quiz ends; with the other two types it first
// shows the area progression and asks when PosQuizEndUpdatedDone is called.
TEST_F(CoreFixture, AfterAQuiz) {
    MakeCore(false);
    world.Frame();
    int postQuiz = 0;
    // Stands in for the progression. It answers from inside the request, so the core must already
    // be listening for progressUpdate when it raises postQuizUpdate.
    DelegateVoid post([&] {
        ++postQuiz;
        progress.progressUpdate.Rise();  // the progression answers at once
    });
    progress.postQuizUpdate.Event += post;

    // Type None: straight to the progression update, then the status page.
    state = 0;
    quizEnd.Rise();
    EXPECT_EQ(postQuiz, 1);
    EXPECT_EQ(state.Value(), ToInt(CoreState::Status));

    // Scene progression and event levels show the area progression first.
    for (auto type : {ProgressionType::SceneProgression, ProgressionType::Event}) {
        level->progressionType = type;
        state = 0;
        quizEnd.Rise();
        EXPECT_EQ(state.Value(), ToInt(CoreState::AreaProgression));
    }
    // Still 1 from the first part: entering the area progression must not ask for the update yet.
    EXPECT_EQ(postQuiz, 1);

    // Done there: the next area's dialog while the area is in progress, else status.
    level->progressionType = ProgressionType::SceneProgression;
    // One of the two stages is complete, so the area is in progress and the dialog comes next.
    // Completing the second one below turns the same call towards the status page.
    area->stages[0]->SetComplete(true);
    core->PosQuizEndUpdatedDone();
    EXPECT_EQ(postQuiz, 2);
    EXPECT_EQ(state.Value(), ToInt(CoreState::Dialog));
    area->stages[1]->SetComplete(true);
    core->PosQuizEndUpdatedDone();
    EXPECT_EQ(state.Value(), ToInt(CoreState::Status));

    // Inactive: no longer follows the quiz end.
    core->gameObject().SetActive(false);
    // Any reaction to the quiz end would replace this 0.
    state = 0;
    quizEnd.Rise();
    EXPECT_EQ(state.Value(), 0);
}

// The level map and the area progression, until their screens exist, go on as
// those screens do when done, a frame after their state is entered.
TEST_F(CoreFixture, PassThroughStatesGoStraightOnAsTheirScreensWould) {
    MakeCore(false);
    auto& root = core->gameObject();
    auto& map =
        UI::BuildPassThroughScreen(root, "LevelProgression", CoreState::LevelProgression, state);
    map.onComplete.AddListener([this] { state = ToInt(CoreState::Dialog); });
    auto& areas =
        UI::BuildPassThroughScreen(root, "AreaProgression", CoreState::AreaProgression, state);
    areas.onComplete.AddListener([this] { core->PosQuizEndUpdatedDone(); });
    // After the stand-ins, so they hear each change after them.
    UIBase& dialog = Screen(root, "Dialog", CoreState::Dialog);
    status = &Screen(root, "Status", CoreState::Status);
    world.Frame();
    int postQuiz = 0;
    DelegateVoid post([&] {
        ++postQuiz;
        progress.progressUpdate.Rise();
    });
    progress.postQuizUpdate.Event += post;

    // Play on a scene-progression level: the map leads to the stage's dialog.
    level->progressionType = ProgressionType::SceneProgression;
    // Index 0 with scene progression is the combination that leads to the level map.
    progress.levelIndex = 0;
    core->OnSubmitStatus();
    EXPECT_EQ(state.Value(), ToInt(CoreState::LevelProgression)) << "not from inside the change";
    world.Frame();
    world.Frame();
    EXPECT_EQ(state.Value(), ToInt(CoreState::Dialog));
    EXPECT_EQ(dialog.state, UIBase::State::Intro) << "every screen heard the states in order";
    world.Frame();
    EXPECT_EQ(map.state, UIBase::State::Hidden);

    // The quiz of an event level ends: the area progression hands on to the update,
    // once, and the status page follows.
    for (auto type : {ProgressionType::Event, ProgressionType::SceneProgression}) {
        SCOPED_TRACE(static_cast<int>(type));
        level->progressionType = type;
        // With both stages complete, the area progression leads to the status page and not to
        // another dialog.
        area->stages[0]->SetComplete(true);
        area->stages[1]->SetComplete(true);
        postQuiz = 0;
        state = 0;
        quizEnd.Rise();
        // The update is not asked for inside the quiz end, but once the area progression has had
        // its frame.
        EXPECT_EQ(postQuiz, 0);
        Seconds(1);
        EXPECT_EQ(postQuiz, 1);
        EXPECT_EQ(state.Value(), ToInt(CoreState::Status));
        EXPECT_EQ(areas.state, UIBase::State::Hidden);
    }

    // Left before its frame came: it does not go on.
    state = ToInt(CoreState::AreaProgression);
    state = ToInt(CoreState::Status);
    Seconds(1);
    EXPECT_EQ(postQuiz, 1);
    EXPECT_EQ(state.Value(), ToInt(CoreState::Status));
}

// Follows the splash through its timeline: at least 2 s before the main scene loads, then about 5
// s more before its own scene is unloaded.
TEST(SplashTest, LoadsTheMainSceneThenUnloadsItself) {
    engine::LogCapture log;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    engine::World::SetCurrent(&world);
    world.RegisterScene("Main", [](engine::Scene& s) { s.CreateObject("MainRoot"); });
    world.RegisterScene("Other", [](engine::Scene& s) { s.CreateObject("OtherRoot"); });
    // Starts at 0.5 so that both the reset to 0 and the final 1 are visible as writes by the
    // splash.
    FloatVar progress{0.5f};
    int loaded = 0;
    // The fields are set inside the scene's builder, so they are in place before the splash runs
    // its first frame.
    world.RegisterScene("Boot", [&](engine::Scene& s) {
        auto& splash = s.CreateObject("Splash").AddComponent<Splash>();
        splash.sceneToLoad = "Main";
        splash.currentScene = "Boot";
        splash.progression = &progress;
        splash.OnSceneLoad.AddListener([&] { ++loaded; });
    });
    world.LoadSceneAsync("Boot");
    world.Frame();
    world.Frame();
    ASSERT_NE(world.GetScene("Boot"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Theme"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Area"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Player"));
    EXPECT_EQ(progress.Value(), 0.0f);
    // Another scene loading first is ignored.
    world.LoadSceneAsync("Other");
    // 19 frames are 1.9 s, just short of the 2 s wait.
    for (int i = 0; i < 19; ++i) {
        world.Frame();
    }
    EXPECT_EQ(world.GetScene("Main"), nullptr) << "nothing loads in the first 2 s";
    ASSERT_TRUE(nuvtest::FramesUntil([&] { return world.GetScene("Main") != nullptr; },
                                     [&] { world.Frame(); }, 20, "the main scene"));
    EXPECT_EQ(loaded, 1);
    world.Frame();
    EXPECT_EQ(progress.Value(), 1.0f);
    // With the frame above this makes 49 frames, or 4.9 s since the main scene appeared; the 10
    // frames further down pass the 5 s mark.
    for (int i = 0; i < 48; ++i) {
        world.Frame();
    }
    EXPECT_NE(world.GetScene("Boot"), nullptr) << "kept for 5 s";
    for (int i = 0; i < 10; ++i) {
        world.Frame();
    }
    EXPECT_EQ(world.GetScene("Boot"), nullptr);
    EXPECT_NE(world.GetScene("Main"), nullptr);
    // Only the splash's own scene goes; the unrelated one stays loaded.
    EXPECT_NE(world.GetScene("Other"), nullptr);
    EXPECT_EQ(loaded, 1);
    engine::World::SetCurrent(nullptr);
}

}  // namespace
