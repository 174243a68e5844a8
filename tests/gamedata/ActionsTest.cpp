// The one-time actions: fired once, kept through the save, level actions, short sections.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "gamedata/GenericActionsManager.h"

using namespace ActionsEvent;

namespace {

struct ActionsRig {
    IntVar uiState, levelMax;
    Callback loaded;
    IntVar quizResult;  // any variable with a ValueSet list stands for the quiz result
    std::map<std::string, int> fired;
    GenericActionsManager* manager = nullptr;
    ActionIntro* intro = nullptr;
    ActionFirstPoints<IntVar>* firstPoints = nullptr;
    ActionLevel1End* level1End = nullptr;
    ActionLevel2End* level2End = nullptr;
    ActionLevel2Init* level2Init = nullptr;
    engine::SceneObject* object = nullptr;
    // Declared last and so destroyed first, while the variables that its components point to still
    // exist.
    engine::World world;

    // Gives the action its id for the save, counts its completions under the name and registers it
    // with the manager. The order of these calls is the order of the entries in the saved bytes.
    template <class A>
    A& Add(std::int16_t id, const std::string& name) {
        auto& a = object->AddComponent<A>();
        a.id = id;
        a.OnComplete.AddListener([this, name] { ++fired[name]; });
        manager->actions.push_back(&a);
        return a;
    }

    ActionsRig() {
        engine::World::SetCurrent(&world);
        object = &world.CreateObject("Actions");
        // Inactive while the pointers are filled in, so that no action is enabled before its
        // wiring is complete.
        object->SetActive(false);
        manager = &object->AddComponent<GenericActionsManager>();
        intro = &Add<ActionIntro>(1, "intro");
        intro->uiState = &uiState;
        firstPoints = &Add<ActionFirstPoints<IntVar>>(2, "points");
        firstPoints->quizResult = &quizResult;
        level1End = &Add<ActionLevel1End>(3, "end1");
        level2End = &Add<ActionLevel2End>(4, "end2");
        level2Init = &Add<ActionLevel2Init>(5, "init2");
        for (WaitingForSaveAction* a :
             std::initializer_list<WaitingForSaveAction*>{level1End, level2End, level2Init}) {
            a->levelMax = &levelMax;
            a->onDataLoaded = &loaded;
        }
        level2Init->uiState = &uiState;
        object->SetActive(true);
    }
    // Deactivates the actions while their variables are alive, then clears the current world,
    // which would otherwise point at a destroyed member.
    ~ActionsRig() {
        object->SetActive(false);
        engine::World::SetCurrent(nullptr);
    }
};

}  // namespace

TEST(ActionsTest, IntroFiresOnceAndStaysFiredThroughTheSave) {
    // Declared outside the block so that the bytes outlive the first rig.
    GameData::ByteForm::Bytes saved;
    {
        ActionsRig r;
        r.uiState = 2;
        EXPECT_EQ(r.fired["intro"], 0);
        // The intro fires when the state becomes 3. Leaving for 4 and coming back to 3 does not
        // fire it again.
        r.uiState = 3;
        r.uiState = 4;
        r.uiState = 3;
        EXPECT_EQ(r.fired["intro"], 1);
        r.manager->ToByteArray(saved);
    }
    // int16 count, then id and state per action.
    const GameData::ByteForm::Bytes expected = {5, 0, 1, 0, 1, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0};
    // Two bytes of count and three for each of 5 actions make 17, low byte first. Only action 1
    // has state 1.
    EXPECT_EQ(saved, expected);
    ActionsRig next;
    std::size_t pos = 0;
    // Loading marks the intro complete without firing it, and the state 3 below then stays silent.
    ASSERT_TRUE(next.manager->FromByteArray(saved, pos));
    EXPECT_EQ(pos, saved.size());
    next.uiState = 3;
    EXPECT_EQ(next.fired["intro"], 0);
    EXPECT_TRUE(next.intro->Complete());
}

TEST(ActionsTest, LevelActionsIgnoreRestoredValues) {
    ActionsRig r;
    // The level actions start to listen when the load is announced, so this earlier value is not
    // taken for progress.
    r.levelMax = 2;  // restored before the save is announced
    r.loaded.Rise();
    EXPECT_EQ(r.fired["end1"] + r.fired["end2"], 0);
    r.uiState = 3;
    EXPECT_EQ(r.fired["init2"], 0);
}

TEST(ActionsTest, PassingTheFirstLevelDuringPlay) {
    ActionsRig r;
    r.loaded.Rise();
    r.uiState = 5;
    // Ends level 1 during play. The level 2 start waits for state 3 as well, and the state is
    // still 5.
    r.levelMax = 1;
    EXPECT_EQ(r.fired["end1"], 1);
    EXPECT_EQ(r.fired["init2"], 0);
    r.uiState = 3;
    EXPECT_EQ(r.fired["init2"], 1);
    r.uiState = 4;
    r.uiState = 3;
    r.levelMax = 1;
    EXPECT_EQ(r.fired["init2"], 1);
    EXPECT_EQ(r.fired["end1"], 1);
    r.loaded.Rise();  // a second load does not subscribe again
    r.levelMax = 2;
    EXPECT_EQ(r.fired["end2"], 1);
}

TEST(ActionsTest, FirstPointsAndUnknownOrShortSections) {
    ActionsRig r;
    r.quizResult = 0;
    // Any result counts, even 0, but only the first one fires.
    r.quizResult = 0;
    EXPECT_EQ(r.fired["points"], 1);
    // Id 99 matches no action; action 4 is listed done; unlisted ones keep their state.
    const GameData::ByteForm::Bytes bytes = {2, 0, 99, 0, 1, 4, 0, 1};
    std::size_t pos = 0;
    ASSERT_TRUE(r.manager->FromByteArray(bytes, pos));
    EXPECT_TRUE(r.level2End->Complete());
    EXPECT_TRUE(r.firstPoints->Complete());
    EXPECT_FALSE(r.level1End->Complete());
    // The count promises 3 entries, 2 + 3 × 3 = 11 bytes, and only 5 are there. The read fails and
    // the position stays at 0.
    const GameData::ByteForm::Bytes shortBytes = {3, 0, 1, 0, 1};
    pos = 0;
    EXPECT_FALSE(r.manager->FromByteArray(shortBytes, pos));
    EXPECT_EQ(pos, 0u);
    // As an int16 these bytes are -1. A negative count reads as no entries: success, with only the
    // two count bytes consumed.
    const GameData::ByteForm::Bytes negative = {0xFF, 0xFF};
    EXPECT_TRUE(r.manager->FromByteArray(negative, pos));
    EXPECT_EQ(pos, 2u);
}
