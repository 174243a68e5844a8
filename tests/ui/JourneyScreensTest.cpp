// The level selector's buttons, the level map and its area items, the badge row and card,
// the stage backgrounds and the item selector over the store: their rules, their layout at
// the game's size and at a small one, the mends, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "UiRig.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "gamedata/BadgesManager.h"
#include "gamedata/ItenOptionManager.h"
#include "gamedata/Level.h"
#include "gamedata/StoreEvent.h"
#include "quiz/QuizAssets.h"
#include "ui/AreaMapItems.h"
#include "ui/BackgoundManager.h"
#include "ui/BadgePictures.h"
#include "ui/CurrentAreaBadges.h"
#include "ui/ParticleBurst.h"
#include "ui/PointerOption.h"
#include "ui/StoreScene.h"
#include "ui/UIAreaProgression1.h"
#include "ui/UIBadge.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UILevelProgression.h"
#include "ui/UILevelSelector.h"
#include "widgets/NumberCurves.h"

namespace {

using GameData::Area;
using GameData::Level;
using GameData::Stage;

// Builds a level of two areas, "a" and "b", with two stages each, so the stage IDs are a0, a1, b0
// and b1. Two equal stages per area make the progress numbers easy to follow: filling one of them
// leaves its area at 0.5, filling both at 1. The progression type is SceneProgression because a
// level of type None passes the map by.
std::shared_ptr<Level> TwoAreaLevel() {
    auto level = std::make_shared<Level>();
    level->levelName = "Nível";
    level->progressionType = GameData::ProgressionType::SceneProgression;
    for (const char* id : {"a", "b"}) {
        auto area = std::make_shared<Area>();
        area->ID = id;
        area->name = std::string("Área ") + id;
        for (int i = 0; i < 2; ++i) {
            auto s = std::make_shared<Stage>();
            s->ID = std::string(id) + std::to_string(i);
            s->questionsEasy = 1;
            area->stages.push_back(s);
        }
        level->areas.push_back(area);
    }
    // Runs after the areas and their stages are attached, so that it sees the finished tree.
    level->Configure();
    return level;
}

// Adds the choice popup to the common screens rig. The popup keeps its shared state in statics,
// such as UIChoicePopUp::showing, so the fixture clears that state on both sides of a test;
// otherwise a popup left open by one test would be seen as showing in the next.
class JourneyScreensTest : public ScreensRig {
protected:
    void SetUp() override {
        // The base goes first because it provides the screens object that the popup is built
        // under. The shared popup state is cleared before the new popup registers through Init,
        // since clearing it afterwards would undo that.
        ScreensRig::SetUp();
        UI::UIChoicePopUp::ResetShared();
        choice = UI::BuildChoicePopUp(*screens);
        choice.popup->Init();
    }
    void TearDown() override {
        // The base tears its side down while the shared popup state still stands, and that state
        // is cleared last.
        ScreensRig::TearDown();
        UI::UIChoicePopUp::ResetShared();
    }
    // Sends a whole tap, press and release, at one point near the corner and runs one frame to
    // deliver both. The tests use it where the place of the tap does not matter, only that there
    // was one.
    void PointerDown() {
        engine::render::InputEvent down;
        down.kind = engine::render::InputEvent::Kind::PointerDown;
        down.position = {10, 10};
        // The release is a copy of the press, so both carry the same position.
        auto up = down;
        up.kind = engine::render::InputEvent::Kind::PointerUp;
        program->Inject(down);
        program->Inject(up);
        program->Frame();
    }
    UI::ChoicePopUpScreen choice;
};

TEST_F(JourneyScreensTest, ALevelButtonFollowsTheLockTheLevelPlayedAndTheChoices) {
    IntVar current, max;
    StringVar popupSet;
    UI::LevelSelectorTexts texts;
    CallbackInt select, reset;
    std::vector<std::string> raised;
    // Both events write into one list as "select 0" or "reset 0", so a single comparison proves
    // which event rose, with which level index, and that the other one stayed quiet.
    select.Event += DelegateGeneric<int>(
        [&](const int& i) { raised.push_back("select " + std::to_string(i)); });
    reset.Event +=
        DelegateGeneric<int>([&](const int& i) { raised.push_back("reset " + std::to_string(i)); });
    // Three separate levels rather than one shared three times: filling or resetting level 0 must
    // leave the other two untouched.
    std::vector<std::shared_ptr<Level>> levels = {TwoAreaLevel(), TwoAreaLevel(), TwoAreaLevel()};
    auto s = UI::BuildLevelSelectorScreen(
        *screens, strings, levels,
        {&coreState, &current, &max, &popupSet, &select, &reset, &texts});
    int submits = 0;
    for (auto* b : s.buttons) {
        b->onSubmit.AddListener([&] { ++submits; });
    }
    // Level 0 is finished, level 1 is the one being played, and the highest level open is 1.
    // Button 2 is past that maximum (2 > 1), so it alone shows a lock. The values are in place
    // before the screen shows.
    levels[0]->Fill();
    current = 1;
    max = 1;
    Show(*s.screen);
    ASSERT_EQ(s.buttons.size(), 3u);
    EXPECT_FALSE(s.buttons[0]->lockImage->activeSelf());
    EXPECT_FALSE(s.buttons[1]->lockImage->activeSelf());
    EXPECT_TRUE(s.buttons[2]->lockImage->activeSelf());
    EXPECT_TRUE(s.buttons[1]->done);
    Capture("level_selector");

    // One click on a level button and what must follow from it. The expected list is exact, so an
    // extra event fails as much as a missing one; an empty message means the popup text was not
    // set.
    struct Case {
        const char* name;
        int button;
        int answer;  // -1: no choice expected
        std::vector<std::string> raised;
        int submits;
        std::string message;
    };
    const Case cases[] = {
        {"a level not open says so", 2, -1, {}, 0, texts.notOpened.Value()},
        {"the level being played does nothing", 1, -1, {}, 0, ""},
        {"a finished level, not now", 0, 0, {}, 0, ""},
        {"a finished level, played again from its start", 0, 1, {"reset 0"}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The listeners keep adding to the same list and counter through the whole test, so these
        // are emptied before each click, and so is the message, or one case would inherit the last
        // one's result.
        raised.clear();
        submits = 0;
        popupSet.Value("");
        s.buttons[static_cast<std::size_t>(c.button)]->OnClick();
        // The popup must be up exactly when the case has an answer to give: 0 and 1 are answers,
        // -1 means the click had to be settled without asking.
        EXPECT_EQ(UI::UIChoicePopUp::showing, c.answer >= 0);
        if (c.answer >= 0) {
            // The answer is the index of the choice. For a finished level, 0 backs out and raises
            // nothing, while 1 raises the reset and submits.
            choice.popup->OnClick(c.answer);
        }
        EXPECT_EQ(raised, c.raised);
        EXPECT_EQ(submits, c.submits);
        EXPECT_EQ(popupSet.Value(), c.message);
    }
    // The reset's question says in words that the progress goes.
    EXPECT_NE(texts.popupMessageComplete.Value().find("apaga"), std::string::npos);
    EXPECT_NE(texts.popupMessage.Value().find("apaga"), std::string::npos);

    // A level in progress: carry on or start over, and either way the selection submits.
    levels[0]->Reset();
    // Level 0 must not be the level being played, or its click would do nothing, as in the second
    // case above.
    current = 1;
    // Here answer 0 selects the level and goes on with it, where for a finished level the same
    // answer raised nothing. Answer 1 still resets.
    for (const auto& [answer, expected] :
         std::vector<std::pair<int, std::string>>{{0, "select 0"}, {1, "reset 0"}}) {
        raised.clear();
        s.buttons[0]->OnClick();
        choice.popup->OnClick(answer);
        EXPECT_EQ(raised, std::vector<std::string>{expected});
    }
}

TEST_F(JourneyScreensTest, TheMapScrollsToTheCurrentAreaAndNeverToANumberThatIsNot) {
    // The position is the area index over the number of areas, so 1 of 4 gives 0.25. A count of
    // zero has to be handled before the division: 0 / 0 would be NaN and 3 / 0 infinite, and both
    // must come out as 0.
    EXPECT_FLOAT_EQ(UI::UILevelProgression::ScrollPosition(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(UI::UILevelProgression::ScrollPosition(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(UI::UILevelProgression::ScrollPosition(1, 4), 0.25f);
    EXPECT_FALSE(std::isnan(UI::UILevelProgression::ScrollPosition(0, 0)));
}

TEST_F(JourneyScreensTest, TheMapFillsEachRingToItsAreaAndGoesOnForALevelWithoutIt) {
    auto level = TwoAreaLevel();
    LevelVar currentLevel(level);
    // The current area is the second one, which is why the "Here" mark is looked for on Area1
    // further down.
    AreaVar currentArea(level->areas[1]);
    IntVar areaIndex(1), levelIndex(0), totalLevels(4);
    auto map = UI::BuildLevelMapScreen(
        *screens, strings, {level},
        {&coreState, &currentLevel, &currentArea, &areaIndex, &levelIndex, &totalLevels});
    int completes = 0;
    map.screen->onComplete.AddListener([&] { ++completes; });
    // Area a gets both of its stages and area b one of two, so the rings are expected at 2/2 = 1.0
    // and 1/2 = 0.5.
    level->areas[0]->Fill();
    level->areas[1]->stages[0]->Fill();
    Show(*map.screen);
    // The rings are read after a second and a half of frames, not straight after the screen shows,
    // to give them time to reach their values.
    Seconds(1.5);
    ASSERT_EQ(map.items.size(), 2u);
    EXPECT_FLOAT_EQ(map.items[0]->fill->image->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(map.items[1]->fill->image->fillAmount, 0.5f);
    EXPECT_EQ(map.items[0]->label->text(), "Área a");
    // A map that is in use stays up by itself; completion is not raised just because the rings
    // have filled.
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(screens->Find("LevelProgression/Map/Content/Level0/Area0/Lock")->activeSelf());
    EXPECT_TRUE(screens->Find("LevelProgression/Map/Content/Level0/Area1/Here")->activeSelf());
    EXPECT_TRUE(screens->Find("LevelProgression/Map/Content/Level0/Area0/Done")->activeSelf());
    Capture("level_map");

    // The area finished while the map was away plays its completion when it shows again.
    coreState = 0;
    // Leaving the state and running frames lets the screen go away before the data changes, so the
    // next change of state is a fresh showing and not an update of a visible map.
    Frames(40);
    // The second and last stage of area b takes it from 0.5 to 1.
    level->areas[1]->stages[1]->Fill();
    coreState = UI::ToInt(UI::CoreState::LevelProgression);
    Seconds(1.5);
    EXPECT_TRUE(map.items[1]->complete);
    EXPECT_FLOAT_EQ(map.items[1]->fill->image->fillAmount, 1.0f);

    // A level that does not use the map goes straight on.
    coreState = 0;
    Frames(40);
    // The type is changed while the map is away, since it is on showing that the screen decides
    // whether to go straight on.
    level->progressionType = GameData::ProgressionType::None;
    coreState = UI::ToInt(UI::CoreState::LevelProgression);
    Frames(2);
    // The total of 1 covers the whole test: this showing completed once, and the two showings with
    // a map in use added nothing.
    EXPECT_EQ(completes, 1);
}

TEST_F(JourneyScreensTest, ATripItemOfAnUnknownAreaLogsAndTriesAgainNextTime) {
    auto level = TwoAreaLevel();
    LevelVar currentLevel(level);
    AreaVar currentArea(level->areas[0]);
    auto& o = screens->CreateChild("Trip");
    // The object is inactive while its fields are filled in, because the area is looked up when it
    // becomes active. Adding the component to an active object would start that lookup with no
    // level and no ID.
    o.SetActive(false);
    auto& trip = o.AddComponent<UI::UIAreaTrip>();
    trip.currentLevel = &currentLevel;
    trip.currentArea = &currentArea;
    trip.areaID = "nowhere";
    o.SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Area with ID: nowhere Not found."));
    // A failed lookup leaves the area null and the object alive. Switching it off and on with a
    // valid ID then finds the area, so the failure is not remembered.
    EXPECT_EQ(trip.area, nullptr);
    o.SetActive(false);
    trip.areaID = "a";
    o.SetActive(true);
    EXPECT_EQ(trip.area, level->areas[0]);
}

TEST_F(JourneyScreensTest, TheTripItemMarksTheCurrentAreaAfterASecondAndNeverABeforeFinishedOne) {
    auto level = TwoAreaLevel();
    // Area b is finished before its item is first activated. That order is the point of the test:
    // such an item shows its completed mark and not the one for completing.
    level->areas[1]->Fill();
    LevelVar currentLevel(level);
    AreaVar currentArea(level->areas[0]);
    struct Item {
        engine::SceneObject* object;
        UI::UIAreaTrip* trip;
        engine::SceneObject* complete;
        engine::SceneObject* completed;
    };
    // Builds an item with its two marks, inactive until wired, and with both marks off, so a mark
    // seen on later was switched on by the item itself.
    auto make = [&](const char* id) {
        auto& o = screens->CreateChild(std::string("Trip") + id);
        o.SetActive(false);
        auto& t = o.AddComponent<UI::UIAreaTrip>();
        t.currentLevel = &currentLevel;
        t.currentArea = &currentArea;
        t.areaID = id;
        t.completeMark = &o.CreateChild("Complete");
        t.completedMark = &o.CreateChild("Completed");
        t.completeMark->SetActive(false);
        t.completedMark->SetActive(false);
        o.SetActive(true);
        // The result holds plain pointers; the objects belong to the screens tree and outlive the
        // test body.
        return Item{&o, &t, t.completeMark, t.completedMark};
    };
    const Item current = make("a");
    const Item done = make("b");
    // Straight after activation the mark of the current area is still off. It is due after one
    // second, and the 1.2 seconds below step past that.
    EXPECT_FALSE(current.complete->activeSelf());
    Seconds(1.2);
    EXPECT_TRUE(current.complete->activeSelf());
    EXPECT_TRUE(done.completed->activeSelf());
    EXPECT_FALSE(done.complete->activeSelf()) << "complete before it was first seen";
}

TEST_F(JourneyScreensTest, TheBadgeRowShowsWhatFitsAndCountsEverything) {
    IntPtrVar list;
    auto& row = screens->CreateChild("Row");
    // Inactive until the variable and the three slots are in place, because the row reads them
    // when it becomes active.
    row.SetActive(false);
    auto& shown = row.AddComponent<UI::CurrentAreaBadges>();
    shown.badgesPtrVar = &list;
    for (int k = 0; k < 3; ++k) {
        auto& s = row.CreateChild("Slot" + std::to_string(k));
        shown.images.push_back(&s.AddComponent<engine::ui::Image>());
    }
    row.SetActive(true);
    // Counts the slots by their own active flag, which is what the row switches.
    auto slotsShown = [&] {
        int n = 0;
        for (auto* i : shown.images) {
            n += i->gameObject().activeSelf() ? 1 : 0;
        }
        return n;
    };
    // The variable has held no list yet, and the row must take that as no badges: the slots are
    // created active and have to be switched off.
    EXPECT_EQ(slotsShown(), 0);
    auto badges = std::make_shared<GameData::BadgeList>();
    for (int i = 0; i < 5; ++i) {
        auto b = std::make_shared<GameData::Badge>();
        b->badgeName = "B" + std::to_string(i);
        // One with its picture, the others with none: a warning and the plain medal.
        b->badgeSprite = i == 0 ? "badges/selo_caixa.png" : "";
        badges->push_back(b);
    }
    list.Set(badges);
    // Five badges meet three slots: three show, while count() still gives the full five, so the
    // number beside a row can exceed what is drawn.
    EXPECT_EQ(slotsShown(), 3);
    EXPECT_EQ(shown.count(), 5);
    EXPECT_NE(shown.images[0]->sprite, nullptr);
    // A badge without a picture keeps its slot, with a null sprite; that is why three slots show
    // although only the first badge has a picture.
    EXPECT_EQ(shown.images[1]->sprite, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Badge \"B1\" has no picture"));
    // The list is shortened in place and set again through the same pointer. The variable
    // therefore has to notify even when the pointer is equal to the one it holds; comparing
    // pointers would leave three slots on screen.
    badges->resize(1);
    list.Set(badges);
    EXPECT_EQ(slotsShown(), 1);
    // Something that is not a list of badges empties the row, with a warning.
    list.Set(std::make_shared<int>(3));
    EXPECT_EQ(slotsShown(), 0);
    EXPECT_EQ(shown.count(), 0);
    program.reset();  // before the variables it listens to
}

TEST_F(JourneyScreensTest, TheBadgeRowCentresTheBadgesItShows) {
    IntPtrVar list;
    // The row needs a known width here, 200, because the centring is worked out from it; the slots
    // start at x 0 and are moved by the row.
    auto& row = engine::ui::Node(*screens, "Row", 0, 0, 200, 40);
    row.SetActive(false);
    auto& shown = row.AddComponent<UI::CurrentAreaBadges>();
    shown.badgesPtrVar = &list;
    shown.centred = true;
    shown.gap = 16;
    for (int k = 0; k < 3; ++k) {
        auto& s = engine::ui::Node(row, "Slot" + std::to_string(k), 0, 0, 40, 40);
        shown.images.push_back(&s.AddComponent<engine::ui::Image>());
    }
    row.SetActive(true);
    // Collects the left edge of the shown slots in slot order, so the comparison checks how many
    // are shown, where they are and in what order.
    auto lefts = [&] {
        std::vector<float> xs;
        for (auto* i : shown.images) {
            if (i->gameObject().activeSelf()) {
                xs.push_back(i->gameObject().GetComponent<engine::ui::UINode>()->canvasRect().x);
            }
        }
        return xs;
    };
    auto badges = std::make_shared<GameData::BadgeList>();
    // Widths 40, gaps 16, in a row 200 wide: the shown slots' span sits in its middle.
    const std::vector<std::vector<float>> expected = {
        {80}, {52, 108}, {24, 80, 136}, {24, 80, 136}};
    // The same list grows by one badge per pass, so the layout is also checked for moving slots
    // that were already placed by the pass before.
    for (std::size_t n = 1; n <= expected.size(); ++n) {
        SCOPED_TRACE(n);
        badges->push_back(std::make_shared<GameData::Badge>());
        list.Set(badges);
        EXPECT_EQ(lefts(), expected[n - 1]);
    }
    program.reset();  // before the variables it listens to
}

TEST_F(JourneyScreensTest, TheBadgeCardCanBeSkippedOnlyAfterItsFirstSecond) {
    IntPtrVar newBadge;
    ColorVar primary(engine::Color::FromHex(0x1E88E5)), secondary(engine::Color::FromHex(0xBBDEFB));
    Callback onNewTheme;
    auto card = UI::BuildBadgeCard(*screens, strings);
    card.badge->newBadgePointer = &newBadge;
    card.badge->primaryColor = &primary;
    card.badge->secondaryColor = &secondary;
    card.badge->onNewTheme = &onNewTheme;
    // Init comes after the pointers are assigned, as it is what ties the card to those variables
    // and hides it until there is a badge.
    card.badge->Init();
    int outros = 0;
    card.badge->onOutro.AddListener([&] { ++outros; });
    EXPECT_FALSE(card.root->activeSelf());
    auto b = std::make_shared<GameData::Badge>();
    b->badgeName = "Mestre do Caixa";
    b->badgeCardTexture = "badges/selo_caixa_card.png";
    // Setting the variable is all it takes to show the card; one frame is run before looking.
    newBadge.Set(b);
    Frames(1);
    EXPECT_TRUE(card.root->activeSelf());
    // The particles take the area's colours.
    EXPECT_EQ(card.badge->particles->startColor.Evaluate(0), primary.Value());
    EXPECT_EQ(card.badge->particles->startColor.Evaluate(1), secondary.Value());
    // Keeps the first tap inside the first second. The 0.6 seconds run after it bring the card to
    // about 1.1 seconds, where a tap counts.
    Seconds(0.5);
    Capture("badge_card");
    PointerDown();
    EXPECT_EQ(outros, 0) << "a tap in the first second does not skip";
    Seconds(0.6);
    PointerDown();
    EXPECT_EQ(outros, 1);
    // A further tap while the card is already leaving must not raise the outro again, or whatever
    // listens to it would run twice.
    PointerDown();
    EXPECT_EQ(outros, 1) << "skipped once";
    // The outro event marks the start of leaving, not its end, so the card is given time to leave
    // before it is expected to be hidden.
    Seconds(1.2);
    EXPECT_FALSE(card.root->activeSelf());
    // Left alone, it goes by itself.
    newBadge.Set(b);
    // The card's own duration plus the time it takes to leave. The count goes from 1 to 2, so
    // leaving by itself raises the same outro event as a tap.
    Seconds(card.badge->animationTime + 1.2f);
    EXPECT_EQ(outros, 2);
    EXPECT_FALSE(card.root->activeSelf());
    // A new theme recolours the particles.
    primary = engine::Color::FromHex(0xE53935);
    onNewTheme.Rise();
    EXPECT_EQ(card.badge->particles->startColor.Evaluate(0), primary.Value());
    program.reset();  // before the variables it listens to
}

TEST_F(JourneyScreensTest, BackgroundsFollowTheStageAndAQuizThatEndsEarlyKeepsItsBackground) {
    StageVar stage;
    Callback quizBegin;
    QuizResultVar quizEnd;
    auto& holder = screens->CreateChild("Backgrounds");
    // Inactive until everything is wired, so that the manager starts with its variables and
    // backgrounds known.
    holder.SetActive(false);
    auto& m = holder.AddComponent<BackgoundManager>();
    m.stageObj = &stage;
    m.quizBegin = &quizBegin;
    m.quizEnd = &quizEnd;
    m.backgroundDefault = &holder.CreateChild("bg_default");
    m.backgrounds = {&holder.CreateChild("bg_a"), &holder.CreateChild("bg_b")};
    holder.SetActive(true);
    // Lists the names of the visible backgrounds, each followed by a space. Comparing the whole
    // text proves that the expected one shows and that the others are hidden; an empty text means
    // none is visible.
    auto shown = [&] {
        std::string names;
        for (auto* b : {m.backgroundDefault, m.backgrounds[0], m.backgrounds[1]}) {
            if (b->activeSelf()) {
                names += b->name() + " ";
            }
        }
        return names;
    };
    EXPECT_EQ(shown(), "bg_default ");
    auto withBackground = [](const std::string& id) {
        auto s = std::make_shared<Stage>();
        s->backgroundID = id;
        return s;
    };
    struct Case {
        std::string id;
        std::string shown;
        bool warned;
    };
    // An empty ID is a normal stage without a background of its own: the default shows and nothing
    // is logged. "bg_B" differs from "bg_b" in case alone and is treated as unknown, so names are
    // matched exactly, with the default shown and a warning.
    const Case cases[] = {
        {"bg_b", "bg_b ", false}, {"", "bg_default ", false}, {"bg_B", "bg_default ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Without this, a warning from an earlier case would still be found and the cases that
        // expect none would fail.
        log.Clear();
        stage = withBackground(c.id);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "Background not found"), c.warned);
    }
    stage = withBackground("bg_a");
    // A quiz hides the background a second after it begins.
    quizBegin.Rise();
    // At 0.5 seconds the background is still there; with 0.7 more, 1.2 in all, it has gone.
    Seconds(0.5);
    EXPECT_EQ(shown(), "bg_a ");
    Seconds(0.7);
    EXPECT_EQ(shown(), "");
    // A new result is what ends the quiz here, and the background of the stage comes back at once,
    // with no frame run in between.
    quizEnd = std::make_shared<Quiz::QuizResult>();
    EXPECT_EQ(shown(), "bg_a ");
    // A quiz that ends within its first second: the hide it scheduled never comes.
    quizBegin.Rise();
    Seconds(0.3);
    quizEnd = std::make_shared<Quiz::QuizResult>();
    // The scheduled hide must be dropped when the quiz ends. If it stayed pending it would fire at
    // one second and leave the stage with no background, which the wait below, well past that
    // moment, would reveal.
    EXPECT_FALSE(m.HidePending());
    Seconds(1.5);
    EXPECT_EQ(shown(), "bg_a ");
    program.reset();  // before the variables it listens to
}

// A store of one section filling the canvas, with the area progression screen over it, on
// a headless surface of any size: the store in its own canvas under the screens, as the
// game draws it.
struct SelectorRig {
    // Before the program, which goes first and takes its subscriptions with it.
    IntVar coreState;
    // The variable "spots" is the link between the two halves of the rig: the store's manager
    // publishes its spots there and the area progression screen reads them.
    IntPtrVar spots, toShow;
    StageVar stage;
    TransformVar cameraTarget, pointerTarget;
    SceneObjectVar option01, option02;
    UI::Strings strings = UI::Strings::Load("pt-BR");
    engine::automation::Program program;
    // Plain pointers into the program's world, filled in by the constructor body.
    engine::SceneObject* screens = nullptr;
    engine::ui::Canvas* screensCanvas = nullptr;
    UI::StoreScene store;
    UI::AreaProgressionScreen screen;

    // Static because it is called from the constructor's initialiser list, to create the program
    // at the size asked for.
    static engine::automation::ProgramOptions Options(int w, int h) {
        engine::automation::ProgramOptions o;
        o.headless = true;
        o.surfaceWidth = w;
        o.surfaceHeight = h;
        return o;
    }
    // The three spots press on different edges: "low" is near the bottom, "high" is 40 from the
    // left edge and "middle" 40 from the right, both less than the spot size of 112. Two objects
    // set side by side there would leave the canvas unless they are moved inwards. The text is a
    // constant so that a test can copy it and change one detail.
    static constexpr const char* STORE = R"({"size": [720, 1280],
          "shutter": "store/shutter.png", "outline": "store/spot.png",
          "pointer": "store/pointer.png", "spotSize": 112,
          "sections": [{"areaID": "a", "picture": "store/area_caixa.png",
            "rect": [0, 0, 720, 1280],
            "spots": [{"name": "low", "at": [360, 1080],
                       "options": ["store/items/caixa_1_0.png", "store/items/caixa_1_1.png"]},
                      {"name": "high", "at": [40, 360],
                       "options": ["store/items/caixa_2_0.png", "store/items/caixa_2_1.png"]},
                      {"name": "middle", "at": [680, 660],
                       "options": ["store/items/caixa_3_0.png", "store/items/caixa_3_1.png"]}]}]})";

    SelectorRig(int w, int h, const std::string& storeText = STORE) : program(Options(w, h)) {
        const UI::StoreContent content = UI::ParseStoreContent(storeText);
        // An EXPECT and not an ASSERT, as the latter returns from the function and cannot be used
        // in a constructor.
        EXPECT_TRUE(content.ok()) << content.error;
        auto& storeView = program.world().CreateObject("StoreView");
        // Below the screens' canvas, so that the screens are drawn over the store.
        storeView.AddComponent<engine::ui::Canvas>().sortOrder = -1;
        storeView.AddComponent<engine::ui::UINode>().Stretch();
        store = UI::BuildStoreScene(storeView, content);
        // The store is connected before it is activated below, so that what it publishes on
        // starting has somewhere to go.
        store.manager->itenOptionsIDDictionary = &spots;
        store.pointer->target = &pointerTarget;
        // Full scale, so that the rectangles of the spots can be compared with the canvas limits
        // of 720 by 1280 directly.
        store.view->Find("Area_a")->GetComponent<engine::ui::UINode>()->scale = {1, 1, 1};
        store.root->SetActive(true);
        store.view->SetActive(true);

        screens = &program.world().CreateObject("Screens");
        screensCanvas = &screens->AddComponent<engine::ui::Canvas>();
        screens->AddComponent<engine::ui::UINode>().Stretch();
        screen = UI::BuildAreaProgressionScreen(
            *screens, strings, coreState,
            {&spots, &stage, &cameraTarget, &pointerTarget, &toShow, &option01, &option02});
        // Last of all, once the store, the screens and their shared variables exist.
        screen.selector->Init();
    }
    // Steps the world directly, opening an input frame before each step. Taps injected into the
    // program are delivered with program.Frame() instead.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::ui::Input::BeginFrame();
            program.world().Frame();
        }
    }
    // The name must exist: the result of the search is used without a check. Tests of an unknown
    // name go through Open, which does check.
    GameData::ItenOption& Spot(const std::string& name) {
        return *store.view->Find("Area_a/" + name)->GetComponent<GameData::ItenOption>();
    }
    // Plays the stage of spot `name` up to its open selector, as the game does.
    void Open(const std::string& name) {
        auto s = std::make_shared<GameData::Stage>();
        s->ID = name;
        stage = s;
        screen.screen->Init();
        coreState = UI::ToInt(UI::CoreState::AreaProgression);
        Frames(40);
        // A stage may name no spot at all. The panel is then left where it is, and the submit
        // still goes through, so the bad case runs the same path as a good one.
        if (const auto* spot = store.view->Find("Area_a/" + name)) {
            const auto* spotNode = spot->GetComponent<engine::ui::UINode>();
            UI::PlacePanelAwayFrom(screen, spotNode->canvasRect().center().y);
        }
        screen.screen->OnClickSubmit();
        Frames(40);
    }
    // In canvas units, which span 720 by 1280 whatever the surface is. Points for taps come from
    // screenRect, in surface pixels: at 180 by 320 one pixel covers four units.
    engine::Rect CanvasRectOf(engine::SceneObject* o) const {
        return o->GetComponent<engine::ui::UINode>()->canvasRect();
    }
    // What a tap at the centre of `o` (on any canvas) lands on among the screens.
    engine::ui::UINode* HitAt(engine::SceneObject& o) const {
        // The object may be in the store's canvas while the test looks in the screens' one. Screen
        // pixels are common to both, so its centre can be carried across.
        return screensCanvas->HitTest(o.GetComponent<engine::ui::UINode>()->screenRect().center());
    }
};

TEST(ItenSelectorLayoutTest, BothObjectsStandApartInViewAndTakeATapAtTheGamesSizeAndASmallOne) {
    engine::LogCapture log;
    // Both surfaces have the same proportions, so the small one is the same canvas at a quarter of
    // the size and the same limits apply to both.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{720, 1280}, {180, 320}}) {
        for (const char* name : {"low", "high", "middle"}) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " " + name);
            // A new rig for each combination, so no spot starts with a choice or a panel position
            // left by the one before.
            SelectorRig rig(w, h);
            rig.Open(name);
            GameData::ItenOption& spot = rig.Spot(name);
            ASSERT_TRUE(rig.screen.selector->open());
            const engine::Rect a = rig.CanvasRectOf(spot.option01);
            const engine::Rect b = rig.CanvasRectOf(spot.option02);
            const engine::Rect card = rig.screen.selectorBox->canvasRect();
            const engine::Rect pointer = rig.CanvasRectOf(&rig.store.pointer->gameObject());
            // The pointer is held to a looser rule than the objects: some part of it has to be on
            // the canvas, while the objects must be inside it completely.
            const engine::Rect canvasArea{0, 0, 720, 1280};
            EXPECT_TRUE(spot.option01->activeSelf() && spot.option02->activeSelf());
            EXPECT_FALSE(a.Overlaps(b)) << "the two objects share no point";
            for (const engine::Rect& r : {a, b}) {
                EXPECT_GE(r.x, 0);
                EXPECT_LE(r.xMax(), 720);
                EXPECT_GE(r.y, 0);
                EXPECT_LE(r.yMax(), 1280);
                EXPECT_FALSE(r.Overlaps(card)) << "under the selector's card";
            }
            EXPECT_TRUE(canvasArea.Overlaps(pointer));
            EXPECT_FALSE(pointer.Overlaps(card)) << "the pointer is hidden by the card";
            // The pointer marks this spot: above its objects, between their outer edges.
            EXPECT_LE(pointer.yMax(), std::min(a.y, b.y) + 1);
            // Measured from the left edge of the first object to the right edge of the second, so
            // this also relies on the first standing on the left.
            EXPECT_GT(pointer.center().x, a.x);
            EXPECT_LT(pointer.center().x, b.xMax());
            // Each object, and each of the card's tiles, takes its own tap.
            for (int i = 0; i < 2; ++i) {
                engine::SceneObject* object = i == 0 ? spot.option01 : spot.option02;
                // The objects live in the store's canvas, under the screens, so it is an invisible
                // counterpart in the screens' canvas, objectHit, that must lie over each of them
                // and receive the tap.
                EXPECT_EQ(rig.HitAt(*object),
                          rig.screen.objectHit[i]->gameObject().GetComponent<engine::ui::UINode>());
                EXPECT_EQ(rig.HitAt(rig.screen.pick[i]->gameObject()),
                          rig.screen.pick[i]->gameObject().GetComponent<engine::ui::UINode>());
            }
        }
    }
    // A tap on the second object in the store picks it; it then stands in its spot's box.
    SelectorRig rig(180, 320);
    // The small surface is used for the real tap, where an error between pixels and canvas units
    // would miss the object.
    rig.Open("low");
    GameData::ItenOption& spot = rig.Spot("low");
    // The box is read before the tap, to have the spot's own place to compare with once the chosen
    // object has moved.
    const engine::Rect box = rig.CanvasRectOf(&spot.gameObject());
    // In surface pixels, as injected events are, and taken while the object is still standing
    // beside the other.
    const engine::Vector2 at =
        spot.option02->GetComponent<engine::ui::UINode>()->screenRect().center();
    for (auto kind : {engine::render::InputEvent::Kind::PointerDown,
                      engine::render::InputEvent::Kind::PointerUp}) {
        engine::render::InputEvent e;
        e.kind = kind;
        e.position = at;
        rig.program.Inject(e);
    }
    // One frame delivers the press and the release queued above; the frames after it let the
    // object settle and the selector close.
    rig.program.Frame();
    rig.Frames(30);
    // Choices count from zero, so the second object is 1.
    EXPECT_EQ(rig.stage.Value()->ItenChoice(), 1);
    EXPECT_FALSE(spot.option01->activeSelf());
    EXPECT_TRUE(spot.option02->activeSelf());
    EXPECT_EQ(rig.CanvasRectOf(spot.option02), box);
    // With the choice made, the tap area over the object has to go too, or it would keep catching
    // taps meant for the screens.
    EXPECT_FALSE(rig.screen.objectHit[1]->gameObject().activeSelf());
    EXPECT_FALSE(rig.screen.selector->open());
}

// Bad content, each case with its one clear log line and a game that goes on.
TEST(JourneyBadInputTest, EachIsNamedInTheLogAndTheJourneyGoesOn) {
    // A piece of bad content, the log line it must produce and the code that provokes it.
    struct Case {
        const char* name;
        engine::LogLevel level;
        std::string line;
        // Sets the case up, checks the game goes on, and returns how often the line came.
        std::function<std::size_t(engine::LogCapture&)> run;
    };
    // Counts the entries that match in both level and text. The text may be part of a longer
    // message, but the same words at another level do not count.
    auto count = [](engine::LogCapture& log, engine::LogLevel level, const std::string& text) {
        std::size_t n = 0;
        for (const auto& e : log.Entries()) {
            n += e.level == level && e.message.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    };
    // The lambdas below capture these texts by reference, so they are declared before the table
    // and outlive its use.
    const std::string noSpot = "no spot named \"nowhere\"";
    const std::string noCampaignSpot = "no ItenOption named \"nowhere\"";
    const std::string twice =
        "Multiple objects of type ItenOption with the name: low. Each ItenOption need a unique "
        "name!";
    const std::string noPicture = "Badge \"Sem Figura\" has no picture";
    const std::string noBackground = "Background not found: bg_nowhere";
    const std::string noAreas = "the level \"Vazio\" has no areas";
    const Case cases[] = {
        {"a level's stage whose ID names no spot", engine::LogLevel::Warning, noSpot,
         [&](engine::LogCapture& log) {
             SelectorRig rig(720, 1280);
             int completes = 0;
             // Counts completions from before the screen opens, so that the expected 1 proves the
             // screen went on and did so just once.
             rig.screen.screen->onComplete.AddListener([&] { ++completes; });
             rig.Open("nowhere");
             EXPECT_EQ(completes, 1) << "the screen goes straight on";
             EXPECT_FALSE(rig.screen.selector->open());
             return count(log, engine::LogLevel::Warning, noSpot);
         }},
        {"a campaign's stage whose ID names no spot", engine::LogLevel::Warning, noCampaignSpot,
         [&](engine::LogCapture& log) {
             // Declared ahead of the rig, so that they still exist while the rig is being
             // destroyed.
             IntPtrVar campaign;
             IntVar levelIndex(3);
             SelectorRig rig(720, 1280);
             auto running = std::make_shared<GameData::StoreEvent>();
             auto stage = std::make_shared<Stage>();
             stage->ID = "nowhere";
             stage->SetComplete(true);
             running->area->stages.push_back(stage);
             campaign.Set(running);
             rig.store.manager->currentStoreEvent = &campaign;
             rig.store.manager->currentLevelIndex = &levelIndex;
             int loaded = 0;
             rig.store.manager->onDataLoaded.AddListener([&] { ++loaded; });
             // Loaded twice on purpose. The loaded event must rise on both calls, 2 in all, while
             // the warning about the unknown spot must come once.
             rig.store.manager->OnDataLoad();
             rig.store.manager->OnDataLoad();
             EXPECT_EQ(loaded, 2) << "the store still says it is up to date";
             rig.store.manager->currentStoreEvent = nullptr;
             rig.store.manager->currentLevelIndex = nullptr;
             return count(log, engine::LogLevel::Warning, noCampaignSpot);
         }},
        {"two spots with the same name", engine::LogLevel::Error, twice,
         [&](engine::LogCapture& log) {
             // A copy of the store text with "high" renamed, so "low" appears twice and nothing
             // else differs. The content still parses; the clash is found when the spots are
             // collected.
             std::string text = SelectorRig::STORE;
             const std::string high = "\"name\": \"high\"";
             text.replace(text.find(high), high.size(), "\"name\": \"low\"");
             SelectorRig rig(720, 1280, text);
             // The first of the two is the stage's spot, and it plays as any other.
             GameData::ItenOption* first = rig.store.spots[0];
             rig.Open("low");
             EXPECT_TRUE(rig.screen.selector->open());
             EXPECT_EQ(rig.screen.screen->option, first);
             // Chooses directly through the selector, without a tap. Only the first spot may
             // react, which the second one's hidden object confirms.
             rig.screen.selector->ClickOption(1);
             EXPECT_EQ(rig.stage.Value()->ItenChoice(), 1);
             EXPECT_FALSE(rig.store.spots[1]->option02->activeSelf()) << "the second is left out";
             return count(log, engine::LogLevel::Error, twice);
         }},
        {"a badge without a picture", engine::LogLevel::Warning, noPicture,
         [&](engine::LogCapture& log) {
             IntPtrVar newBadge, list;
             ColorVar primary, secondary;
             SelectorRig rig(720, 1280);
             auto card = UI::BuildBadgeCard(*rig.screens, rig.strings);
             card.badge->newBadgePointer = &newBadge;
             card.badge->primaryColor = &primary;
             card.badge->secondaryColor = &secondary;
             card.badge->Init();
             auto& row = rig.screens->CreateChild("Row");
             row.AddComponent<engine::ui::UINode>().Place(0, 0, 200, 88);
             row.SetActive(false);
             auto& shown = row.AddComponent<UI::CurrentAreaBadges>();
             shown.badgesPtrVar = &list;
             auto& slot = engine::ui::Node(row, "Slot", 0, 0, 88, 88);
             shown.images.push_back(&engine::ui::Fill(slot, engine::Color::FromHex(0xF5A524)));
             row.SetActive(true);
             // One badge goes to both the row and the card. Each of them looks for its picture,
             // yet the warning is expected once in total, so the two have to share the memory of
             // what was already reported.
             auto b = std::make_shared<GameData::Badge>();
             b->badgeName = "Sem Figura";
             auto badges = std::make_shared<GameData::BadgeList>();
             badges->push_back(b);
             list.Set(badges);
             newBadge.Set(b);
             rig.Frames(2);
             EXPECT_TRUE(slot.activeSelf()) << "the plain medal shows";
             EXPECT_TRUE(card.root->activeSelf());
             // Turns seconds into frames at 60 per second: the card's own duration and a second
             // and a half more for it to leave.
             rig.Frames(static_cast<int>((card.badge->animationTime + 1.5f) * 60));
             EXPECT_FALSE(card.root->activeSelf()) << "the card goes by itself";
             return count(log, engine::LogLevel::Warning, noPicture);
         }},
        {"a backgroundID that names no background", engine::LogLevel::Warning, noBackground,
         [&](engine::LogCapture& log) {
             StageVar stage;
             // A bare world is enough here, as no screen is involved. The stage variable is
             // declared before it and so outlives the manager that listens to it.
             engine::World world{std::make_unique<engine::SteppedTimeSource>()};
             auto& holder = world.CreateObject("Backgrounds");
             holder.SetActive(false);
             // The quiz variables are left unassigned: choosing a background must work without
             // them.
             auto& m = holder.AddComponent<BackgoundManager>();
             m.stageObj = &stage;
             m.backgroundDefault = &holder.CreateChild("bg_default");
             m.backgrounds = {&holder.CreateChild("bg_a")};
             holder.SetActive(true);
             auto s = std::make_shared<Stage>();
             s->backgroundID = "bg_nowhere";
             stage = s;
             EXPECT_TRUE(m.backgroundDefault->activeSelf());
             EXPECT_FALSE(m.backgrounds[0]->activeSelf());
             return count(log, engine::LogLevel::Warning, noBackground);
         }},
        {"a level with no areas", engine::LogLevel::Warning, noAreas,
         [&](engine::LogCapture& log) {
             auto empty = std::make_shared<Level>();
             empty->levelName = "Vazio";
             // With this type the map is in use. With None the screen would complete at once and
             // the empty map would not be seen.
             empty->progressionType = GameData::ProgressionType::SceneProgression;
             LevelVar level(empty);
             AreaVar area;
             IntVar areaIndex(0), levelIndex(0), total(1);
             SelectorRig rig(720, 1280);
             auto map = UI::BuildLevelMapScreen(
                 *rig.screens, rig.strings, {empty},
                 {&rig.coreState, &level, &area, &areaIndex, &levelIndex, &total});
             int completes = 0;
             map.screen->onComplete.AddListener([&] { ++completes; });
             // Two full visits and then a third that stays open. One warning over three showings
             // proves that it is not repeated each time the map appears.
             for (int shown = 0; shown < 2; ++shown) {
                 map.screen->Init();
                 rig.coreState = UI::ToInt(UI::CoreState::LevelProgression);
                 rig.Frames(40);
                 rig.coreState = 0;
                 rig.Frames(40);
             }
             rig.coreState = UI::ToInt(UI::CoreState::LevelProgression);
             rig.Frames(40);
             EXPECT_TRUE(map.page->Find("Empty")->activeSelf()) << "the map says so";
             // The screen waits for the player even with nothing to show; the way on is the next
             // button, which must be active together with its parents, hence activeInHierarchy.
             EXPECT_EQ(completes, 0);
             EXPECT_TRUE(map.next->gameObject().activeInHierarchy()) << "and its way on is there";
             return count(log, engine::LogLevel::Warning, noAreas);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case, created before the case runs, so that what its rig logs while
        // being built or destroyed is counted as well where the case reads it, and nothing carries
        // over to the next.
        engine::LogCapture log;
        // The record of pictures already reported outlasts a test. Without clearing it, a badge
        // reported earlier would stay silent here and the count would be 0.
        UI::ForgetBadgePictures();
        // Exactly one: zero means the fault went unnoticed, and more than one that the log repeats
        // itself.
        EXPECT_EQ(c.run(log), 1u) << "named once: " << c.line;
    }
}

}  // namespace
