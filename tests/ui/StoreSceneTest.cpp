// The store scene: its content file's rules, the area parts (shown, hidden, revealed,
// and left alone with no level), and pictures held only while they can be seen: on
// the screen, at a size above nothing, one picture per file.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/PictureCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"
#include "gamedata/ItenOption.h"
#include "gamedata/ItenOptionManager.h"
#include "gamedata/StoreEvent.h"
#include "tests/gamedata/TreeBuilders.h"
#include "ui/ShowNewArea.h"
#include "ui/StoreScene.h"

namespace {

using GameDataTest::MakeArea;
using GameDataTest::MakeLevel;

// A content file that passes every rule. The refusal cases cut exact pieces out of this text, so a
// change to its wording or spacing must be repeated in their search strings. Spot s1 has a camera
// offset and two objects, while s2 has no camera and an empty second option.
const char* const GOOD = R"({"size": [960, 640], "shutter": "store/shutter.png",
  "outline": "store/spot.png", "pointer": "store/pointer.png", "spotSize": 100,
  "sections": [{"areaID": "a", "level": 0, "picture": "store/area_caixa.png",
                "rect": [0, 320, 480, 320],
                "spots": [{"name": "s1", "at": [120, 200], "camera": [0, -40],
                           "options": ["store/items/caixa_1_0.png", "store/items/caixa_1_1.png"]},
                          {"name": "s2", "at": [360, 200],
                           "options": ["store/items/caixa_2_0.png", ""]}]}]})";

TEST(StoreContentTest, AUsableFileIsReadWhole) {
    const UI::StoreContent c = UI::ParseStoreContent(GOOD);
    ASSERT_TRUE(c.ok()) << c.error;
    EXPECT_EQ(c.width, 960);
    ASSERT_EQ(c.sections.size(), 1u);
    const auto& s = c.sections[0];
    EXPECT_EQ(s.level, 0);
    ASSERT_EQ(s.spots.size(), 2u);
    EXPECT_EQ(s.spots[0].camera.y, -40);
    // The spot names no size of its own, so it takes the file's spotSize.
    EXPECT_EQ(s.spots[0].size, 100);
    EXPECT_TRUE(s.spots[1].options[1].empty()) << "a spot with one object";
}

// Each case replaces one piece of the good text and so breaks one rule at a time; the error must
// then name the place, down to the section and spot index.
TEST(StoreContentTest, AFileTheRulesCannotUseIsRefusedWithTheReason) {
    struct Case {
        std::string from, to, reason;
    };
    const Case cases[] = {
        {"[960, 640]", "[960]", "\"size\""},
        {"[960, 640]", "[0, 640]", "\"size\""},
        {"\"store/spot.png\"", "\"../spot.png\"", "\"outline\""},
        {"\"areaID\": \"a\",", "", "sections[0]: needs an \"areaID\""},
        {"[0, 320, 480, 320]", "[0, 320, -1, 320]", "sections[0].rect"},
        {"\"name\": \"s1\",", "\"name\": \"\",", "sections[0].spots[0]: needs a non-empty"},
        {"\"at\": [120, 200],", "", "sections[0].spots[0].at"},
        {"\"store/items/caixa_2_0.png\", \"\"", "\"x.png\"", "sections[0].spots[1].options"},
        {"\"level\": 0,", "\"level\": \"0\",", "sections[0].level"},
    };
    for (const Case& c : cases) {
        std::string text = GOOD;
        const auto at = text.find(c.from);
        // If the piece no longer occurs in the good text, the replace below would throw for a
        // position out of range. Stopping here names the stale case instead.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        const UI::StoreContent content = UI::ParseStoreContent(text);
        EXPECT_FALSE(content.ok()) << c.reason;
        EXPECT_NE(content.error.find(c.reason), std::string::npos) << content.error;
        // A refused file hands over nothing, so a caller cannot go on with half-read sections.
        EXPECT_TRUE(content.sections.empty());
    }
    // Text that does not parse must come back as a content with an error; an exception escaping
    // the parser would fail the test.
    EXPECT_FALSE(UI::ParseStoreContent("not json").ok());
}

TEST(StoreContentTest, TheShippedStoreHasASpotForEveryStage) {
    const UI::StoreContent c = UI::LoadStoreContent();
    ASSERT_TRUE(c.ok()) << c.error;
    std::set<std::string> spots;
    for (const auto& s : c.sections) {
        for (const auto& p : s.spots) {
            // The set spans all sections, so a spot name must be unique in the whole store and not
            // just within its section.
            EXPECT_TRUE(spots.insert(p.name).second) << "twice: " << p.name;
        }
    }
    // A sample of six stage names, each looked up as a spot name.
    for (const char* stage :
         {"recepcao_1", "caixa_2", "lideranca_4", "abertura_3", "pascoa_1", "natal_1"}) {
        EXPECT_TRUE(spots.count(stage)) << stage;
    }
}

// One area part over a plain node, wired as the store wires it.
struct PartRig {
    LevelVar level;
    AreaVar area;
    IntVar levelIndex;
    IntPtrVar campaign;
    int animations = 0;
    // Declared after the variables because members are destroyed in reverse order: the world and
    // its part go first, while the variables the part points to are still alive.
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    UI::ShowNewArea* part = nullptr;
    engine::ui::UINode* node = nullptr;

    PartRig(const std::string& areaID, int ownLevel) {
        auto& o = world.CreateObject("Part");
        // The part stays inactive until all its fields are set, and is activated as the last step,
        // so it does not start with null variables.
        o.SetActive(false);
        node = &o.AddComponent<engine::ui::UINode>();
        node->scale = {0.5f, 0.5f, 1};  // neither shown nor hidden: "left alone" shows
        part = &o.AddComponent<UI::ShowNewArea>();
        part->areaID = areaID;
        part->ownLevelIndex = ownLevel;
        part->currentLevel = &level;
        part->currentArea = &area;
        part->currentEvent = &campaign;
        part->currentLevelIndex = &levelIndex;
        // Only counts the requests and animates nothing, so a part that is to be revealed keeps
        // its scale of 0.5 in these tests.
        part->onAnimate.AddListener([this] { ++animations; });
        o.SetActive(true);
    }
    float scale() const { return node->scale.x; }
};

// Two ways of having nothing to go by: first no level at all, then a level that has no area called
// "elsewhere". In both the scale must stay as it was and no animation may be asked for.
TEST(ShowNewAreaTest, WithNoLevelOrAnUnknownAreaNothingChanges) {
    PartRig rig("L0_a0", 0);
    rig.level.Value(nullptr);
    rig.part->Show();
    EXPECT_EQ(rig.scale(), 0.5f);
    EXPECT_EQ(rig.animations, 0);
    rig.level.Value(MakeLevel("L0", {{{1, 0, 0}}}));
    PartRig other("elsewhere", -1);
    // Each rig has its own variables, so the level has to be handed over to the second one.
    other.level.Value(rig.level.Value());
    other.part->Show();
    EXPECT_EQ(other.scale(), 0.5f);
    EXPECT_EQ(other.animations, 0);
}

TEST(ShowNewAreaTest, PartsFollowTheProgress) {
    // Level L1 is current; its areas: a0 complete, a1 in progress, a2 current and
    // not begun, a3 ahead.
    auto current = MakeLevel("L1", {{{1, 0, 0}}, {{1, 0, 0}, {1, 0, 0}}, {{1, 0, 0}}, {{1, 0, 0}}});
    // The first area has a single stage and is complete with it. The second has two, so finishing
    // one leaves it in progress.
    current->areas[0]->stages[0]->SetComplete(true);
    current->areas[1]->stages[0]->SetComplete(true);
    struct Case {
        std::string areaID;
        int ownLevel;
        float onLevel;  // scale after the level is set
        float onShow;   // after Show
        int animations;
    };
    const Case cases[] = {
        {"L1_a0", 1, 1, 1, 0},       {"L1_a1", 1, 1, 1, 0},
        {"L1_a2", 1, 0.5f, 0.5f, 1},  // the new current area: revealed by its animation
        {"L1_a3", 1, 0, 0, 0},       {"L0_a0", 0, 1, 1, 0},  // a passed level stays on show
        {"L2_a0", 2, 0, 0, 0},                               // a level ahead stays hidden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.areaID);
        // A new rig for each case, so that every part starts from 0.5 and with no animations
        // counted.
        PartRig rig(c.areaID, c.ownLevel);
        // The level is set last because that is what places the part, and by then the level index
        // and the current area must already be there.
        rig.levelIndex.Value(1);
        rig.area.Value(current->areas[2]);
        rig.level.Value(current);
        EXPECT_EQ(rig.scale(), c.onLevel);
        rig.part->Show();
        EXPECT_EQ(rig.scale(), c.onShow);
        // The count covers both steps. It is 1 for the new current area alone, whose scale is left
        // to the animation.
        EXPECT_EQ(rig.animations, c.animations);
    }
}

TEST(ShowNewAreaTest, TheRunningCampaignsPartShowsOnTheEventLevel) {
    auto event = MakeLevel("E", {{{1, 0, 0}}});
    // The type is what turns this into an event level, on which the running campaign decides and
    // not the level's own areas.
    event->progressionType = GameData::ProgressionType::Event;
    auto def = std::make_shared<GameData::StoreEventSchedule>();
    def->area = MakeArea("natal", {{1, 0, 0}});
    // This id is what ties a part to the campaign: the part with areaID "natal" shows, the one
    // with "pascoa" is left alone.
    def->area->ID = "natal";
    auto campaign = std::make_shared<GameData::StoreEvent>();
    campaign->FromEvent(def);
    PartRig running("natal", 3), other("pascoa", 3);
    for (PartRig* rig : {&running, &other}) {
        rig->levelIndex.Value(3);
        rig->campaign.Set(campaign);
        rig->level.Value(event);
    }
    EXPECT_EQ(running.scale(), 1);
    EXPECT_EQ(other.scale(), 0.5f) << "another campaign's part is not this level's";
    // The same part and campaign, but the level index is 1 and the part's own level is 3, so it is
    // hidden outright.
    PartRig early("natal", 3);
    early.campaign.Set(campaign);
    early.levelIndex.Value(1);
    early.level.Value(event);
    EXPECT_EQ(early.scale(), 0) << "the event floor stays hidden before the event level";
}

TEST(StoreSceneTest, PicturesAreHeldOnlyWhileTheirNodeShows) {
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    // The current world is a global pointer to a local object, so the test sets it back to null
    // before the world is destroyed.
    engine::World::SetCurrent(&world);
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::UINode>().Stretch();
    const UI::StoreContent content = UI::ParseStoreContent(GOOD);
    ASSERT_TRUE(content.ok());
    UI::StoreScene scene = UI::BuildStoreScene(canvas, content);
    // The root is on while the view is still off, which is the store built but away: no picture
    // may be read yet.
    scene.root->SetActive(true);
    auto sprite = [&scene](const std::string& path) {
        return scene.view->Find(path)->GetComponent<engine::ui::Image>()->sprite != nullptr;
    };
    EXPECT_FALSE(sprite("Shutter_a")) << "nothing is read while the store is away";
    scene.view->SetActive(true);
    EXPECT_TRUE(sprite("Shutter_a"));
    // Once the section has grown in, its shutter goes, picture and all.
    scene.view->Find("Area_a")->GetComponent<engine::ui::UINode>()->scale = {1, 1, 1};
    world.Frame();
    EXPECT_FALSE(scene.view->Find("Shutter_a")->activeSelf());
    EXPECT_FALSE(sprite("Shutter_a"));
    EXPECT_TRUE(sprite("Area_a/s1/Outline"));
    EXPECT_FALSE(sprite("Area_a/s1/Option01")) << "an object not yet picked";
    ASSERT_EQ(scene.spots.size(), 2u);
    // Options count from 0 here but from 1 in the node names, so option 1 is the node Option02.
    scene.spots[0]->SelectOption(1);
    world.Frame();
    EXPECT_FALSE(scene.view->Find("Area_a/s1/Outline")->activeSelf()) << "furnished";
    EXPECT_TRUE(scene.view->Find("Area_a/s2/Outline")->activeSelf());
    EXPECT_TRUE(sprite("Area_a/s1/Option02"));
    EXPECT_FALSE(sprite("Area_a/s1/Option01"));
    // The second option of s2 is an empty string in the content, so no node is made for it.
    EXPECT_EQ(scene.spots[1]->option02, nullptr);
    // The camera target of the first spot sits 40 above its centre, in store pixels.
    const auto it = scene.focusPoints.find(scene.spots[0]->GetCameraTarget());
    ASSERT_NE(it, scene.focusPoints.end());
    // The point adds up the section's corner, the spot's place in it and the camera offset: x is 0
    // + 120 + 0, and y is 320 + 200 - 40 = 480. A smaller y is higher up.
    EXPECT_EQ(it->second.x, 120);
    EXPECT_EQ(it->second.y, 320 + 200 - 40);
    scene.view->SetActive(false);
    EXPECT_FALSE(sprite("Area_a/s1/Option02")) << "let go when the store goes";
    EXPECT_FALSE(sprite("Area_a"));
    scene.root->SetActive(false);
    engine::World::SetCurrent(nullptr);
}

// Two sections side by side; the second has no spots.
UI::StoreContent TwoSections() {
    UI::StoreContent content = UI::ParseStoreContent(GOOD);
    // The copy keeps the width of 480, so starting at x = 480 it fills the other half of the 960
    // wide store.
    UI::StoreSectionData second = content.sections[0];
    second.areaID = "b";
    second.picture = "store/area_vendas.png";
    second.x = 480;
    second.spots.clear();
    content.sections.push_back(second);
    return content;
}

TEST(StoreSceneTest, PicturesOutOfViewAreLetGoAndComeBackInView) {
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    engine::World::SetCurrent(&world);
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::UINode>().Stretch();
    const UI::StoreContent content = TwoSections();
    UI::StoreScene scene = UI::BuildStoreScene(canvas, content);
    scene.root->SetActive(true);
    scene.view->SetActive(true);
    // Returns the shared pointer itself, so a caller that stores the result keeps the picture in
    // use. The checks below therefore compare temporaries, except where holding on is the point.
    auto sprite = [&scene](const std::string& path) {
        return scene.view->Find(path)->GetComponent<engine::ui::Image>()->sprite;
    };
    world.Frame();
    EXPECT_EQ(sprite("Area_a"), nullptr) << "a section not grown in is not on show";
    EXPECT_EQ(sprite("Area_b"), nullptr);
    EXPECT_EQ(sprite("Area_a/s1/Outline"), nullptr) << "nor are its spots";
    ASSERT_NE(sprite("Shutter_a"), nullptr);
    EXPECT_EQ(sprite("Shutter_a"), sprite("Shutter_b")) << "one file, one picture";

    scene.view->Find("Area_a")->GetComponent<engine::ui::UINode>()->scale = {1, 1, 1};
    world.Frame();
    // Held by address only: a reference here would keep the picture in use.
    const auto* area = sprite("Area_a").get();
    ASSERT_NE(area, nullptr);
    EXPECT_NE(sprite("Area_a/s1/Outline"), nullptr);
    EXPECT_EQ(sprite("Area_a/s1/Outline"), sprite("Area_a/s2/Outline"));
    EXPECT_EQ(sprite("Area_b"), nullptr);
    // The baseline for the return into view, which must not add a read.
    const std::size_t reads = scene.pictures->reads();

    // The camera looks far away: nothing of the store is on the screen.
    const float w = content.width, h = content.height;
    // At -5000 even the full width of 960 does not reach back to the screen.
    scene.node->Place(-5000, 0, w, h);
    world.Frame();
    for (const char* path : {"Area_a", "Shutter_b", "Area_a/s1/Outline", "Pointer"}) {
        EXPECT_EQ(sprite(path), nullptr) << path;
    }
    EXPECT_GT(scene.pictures->keptCount(), 0u) << "a few stay decoded, within the budget";
    EXPECT_LE(scene.pictures->keptBytes(), UI::STORE_PICTURES_KEPT);
    scene.node->Place(0, 0, w, h);
    world.Frame();
    // The section took its picture back from the kept ones, so the address is the one noted
    // earlier.
    EXPECT_EQ(sprite("Area_a").get(), area) << "back in view: the kept picture, not read again";
    EXPECT_NE(sprite("Shutter_b"), nullptr);
    EXPECT_EQ(sprite("Area_b"), nullptr);
    // A picture read anew could land on the old address by chance; the unchanged read count rules
    // that out.
    EXPECT_EQ(scene.pictures->reads(), reads);

    // Past the budget the pictures let go are read again when they come back.
    scene.pictures->SetBudget(0);
    scene.node->Place(-5000, 0, w, h);
    world.Frame();
    EXPECT_EQ(scene.pictures->keptCount(), 0u);
    // An object shown while out of view has its picture at once, for whoever takes
    // it from the node that moment (the item selector); the store lets go after.
    scene.spots[0]->ActivateAll();
    // Stored as a shared pointer on purpose: the test plays the taker and keeps the picture alive
    // after the store has let go of it, which the last check relies on.
    const auto shownObject = sprite("Area_a/s1/Option01");
    EXPECT_NE(shownObject, nullptr);
    world.Frame();
    EXPECT_EQ(sprite("Area_a/s1/Option01"), nullptr);
    // Taken after the object's picture was read, so that only reads caused by the return into view
    // are counted.
    const std::size_t before = scene.pictures->reads();
    scene.node->Place(0, 0, w, h);
    world.Frame();
    EXPECT_NE(sprite("Area_a"), nullptr);
    EXPECT_GT(scene.pictures->reads(), before) << "read again";
    // Although the budget is 0, the cache finds the picture still in use and hands out the same
    // one without a second copy.
    EXPECT_EQ(sprite("Area_a/s1/Option01"), shownObject) << "still held by its taker";
    // Puts the store away while its world is still the current one.
    scene.root->SetActive(false);
    engine::World::SetCurrent(nullptr);
}

}  // namespace
