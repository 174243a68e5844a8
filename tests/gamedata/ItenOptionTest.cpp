// The store's furnishing spots and their manager: picks shown and hidden, saved picks
// restored through the save's byte form, campaign spots, and spots that are missing
// or named twice.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "gamedata/ItenOption.h"
#include "gamedata/ItenOptionManager.h"
#include "gamedata/StoreEvent.h"
#include "tests/gamedata/TreeBuilders.h"

namespace {

using namespace GameData;
using GameDataTest::MakeArea;
using GameDataTest::MakeLevel;

// A store object with one spot per name, each with both alternatives, and a manager
// over it, wired as the game wires it.
struct StoreRig {
    Callback onDataLoad;
    IntVar currentLevelIndex;
    IntPtrVar itenOptions, storeEvent;
    ItenOptionManager* manager = nullptr;
    int loadedEvents = 0;
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    engine::SceneObject* store = nullptr;

    StoreRig(const std::vector<std::string>& names, std::vector<std::shared_ptr<Level>> levels,
             const std::function<void(engine::SceneObject&)>& more = {}) {
        engine::World::SetCurrent(&world);
        store = &world.CreateObject("Store");
        store->SetActive(false);
        for (const auto& name : names) {
            AddSpot(*store, name);
        }
        if (more) {
            more(*store);
        }
        manager = &store->AddComponent<ItenOptionManager>();
        manager->itenOptionsIDDictionary = &itenOptions;
        manager->onDataLoad = &onDataLoad;
        manager->levels = std::move(levels);
        manager->currentLevelIndex = &currentLevelIndex;
        manager->currentStoreEvent = &storeEvent;
        manager->onDataLoaded.AddListener([this] { ++loadedEvents; });
        store->SetActive(true);
    }
    ~StoreRig() {
        store->SetActive(false);
        engine::World::SetCurrent(nullptr);
    }

    static ItenOption& AddSpot(engine::SceneObject& parent, const std::string& name) {
        auto& spot = parent.CreateChild(name);
        auto& option = spot.AddComponent<ItenOption>();
        option.option01 = &spot.CreateChild("A");
        option.option02 = &spot.CreateChild("B");
        option.option01->SetActive(false);
        option.option02->SetActive(false);
        return option;
    }
    ItenOption& Spot(const std::string& name) { return *manager->options->at(name); }
    // "-": nothing shown, "A" or "B": that alternative, "AB": both.
    std::string Shown(const std::string& name) {
        const ItenOption& o = Spot(name);
        std::string s;
        s += o.option01->activeSelf() ? "A" : "";
        s += o.option02->activeSelf() ? "B" : "";
        return s.empty() ? "-" : s;
    }
};

TEST(ItenOptionTest, PicksShowOneAlternativeAndOnlyThePlayersPickRaisesEvents) {
    struct Case {
        int index;
        int selected;
        const char* shown;
    };
    for (const Case& c : {Case{1, 1, "B"}, Case{0, 0, "A"}, Case{-1, 0, "A"}, Case{7, 0, "A"}}) {
        SCOPED_TRACE(c.index);
        StoreRig rig({"s"}, {});
        ItenOption& spot = rig.Spot("s");
        std::vector<int> raised;
        int onSelect = 0;
        spot.OnSelectIndex += Delegate<int>([&raised](const int& i) { raised.push_back(i); });
        spot.onSelect.AddListener([&onSelect] { ++onSelect; });

        spot.SelectOptionStatitc(c.index);
        EXPECT_EQ(spot.selected, c.selected);
        EXPECT_EQ(rig.Shown("s"), c.shown);
        EXPECT_TRUE(raised.empty()) << "a restored pick raises nothing";

        spot.DisableAll();
        EXPECT_EQ(rig.Shown("s"), "-");
        spot.SelectOption(c.index);
        EXPECT_EQ(rig.Shown("s"), c.shown);
        EXPECT_EQ(raised, std::vector<int>{c.selected});
        EXPECT_EQ(onSelect, 1);
        spot.ActivateAll();
        EXPECT_EQ(rig.Shown("s"), "AB");
    }
}

TEST(ItenOptionTest, MissingAlternativesAndCameraTargetAreSkipped) {
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    auto& o = world.CreateObject("spot");
    auto& spot = o.AddComponent<ItenOption>();
    spot.option02 = &o.CreateChild("B");
    spot.SelectOption(0);  // only the second exists: it is hidden, nothing breaks
    EXPECT_FALSE(spot.option02->activeSelf());
    spot.SelectOption(1);
    EXPECT_TRUE(spot.option02->activeSelf());
    spot.ActivateAll();
    spot.DisableAll();
    EXPECT_EQ(spot.GetCameraTarget(), nullptr);
}

// Two levels of one area each; the stage IDs are L0_a0_0.., L1_a0_0...
std::vector<std::shared_ptr<Level>> TwoLevels() {
    return {MakeLevel("L0", {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}}),
            MakeLevel("L1", {{{1, 0, 0}, {1, 0, 0}}})};
}

TEST(ItenOptionManagerTest, PicksComeBackFromTheSaveForEveryPlayedStage) {
    // The player's progress as the save writes it: level 0 half played, level 1
    // begun. A stage of an earlier level that was never completed still shows its
    // stored pick; one of the current level shows nothing until completed.
    auto played = TwoLevels();
    Stage& l0s0 = *played[0]->areas[0]->stages[0];
    Stage& l0s1 = *played[0]->areas[0]->stages[1];
    Stage& l1s0 = *played[1]->areas[0]->stages[0];
    Stage& l1s1 = *played[1]->areas[0]->stages[1];
    l0s0.SetComplete(true);
    l0s0.SetItenChoice(1);
    l0s1.SetItenChoice(1);  // picked, then the level was repacked: not complete
    l1s0.SetComplete(true);
    l1s0.SetItenChoice(1);
    l1s1.SetItenChoice(1);  // not complete: hidden
    ByteForm::Bytes bytes;
    for (const auto& l : played) {
        l->ToByteArray(bytes);
    }

    auto levels = TwoLevels();
    std::size_t pos = 0;
    for (const auto& l : levels) {
        ASSERT_TRUE(l->FromByteArray(bytes, pos));
    }
    StoreRig rig({"L0_a0_0", "L0_a0_1", "L0_a0_2", "L1_a0_0", "L1_a0_1"}, levels);
    rig.Spot("L1_a0_1").ActivateAll();  // whatever was on show before the load
    rig.currentLevelIndex.Value(1);
    rig.world.Frame();
    rig.onDataLoad.Rise();

    EXPECT_EQ(rig.Shown("L0_a0_0"), "B");
    EXPECT_EQ(rig.Shown("L0_a0_1"), "B") << "earlier level: shown though not complete";
    EXPECT_EQ(rig.Shown("L0_a0_2"), "A") << "earlier level, never chosen: the first";
    EXPECT_EQ(rig.Shown("L1_a0_0"), "B");
    EXPECT_EQ(rig.Shown("L1_a0_1"), "-") << "current level, not complete";
    EXPECT_EQ(rig.loadedEvents, 1);
    ASSERT_NE(rig.itenOptions.Value(), 0);
    EXPECT_EQ(rig.itenOptions.Get<ItenOptionMap>()->size(), 5u);
}

TEST(ItenOptionManagerTest, ALevelChangeRefreshesTheSpotsHalfASecondLater) {
    engine::LogCapture log;  // the stages without spots are named
    auto levels = TwoLevels();
    levels[0]->areas[0]->stages[0]->SetItenChoice(1);
    StoreRig rig({"L0_a0_0"}, levels);
    rig.currentLevelIndex.Value(1);
    EXPECT_EQ(rig.Shown("L0_a0_0"), "-") << "not at once: the level's resets come first";
    for (int i = 0; i < 60 && rig.loadedEvents == 0; ++i) {
        rig.world.Frame();
    }
    EXPECT_EQ(rig.loadedEvents, 1);
    EXPECT_EQ(rig.Shown("L0_a0_0"), "B");
}

TEST(ItenOptionManagerTest, CampaignSpotsShowOnlyOnTheEventLevel) {
    auto def = std::make_shared<StoreEventSchedule>();
    def->area = MakeArea("natal", {{1, 0, 0}, {1, 0, 0}});
    auto campaign = std::make_shared<StoreEvent>();
    campaign->FromEvent(def);
    campaign->area->stages[0]->SetComplete(true);
    campaign->area->stages[0]->SetItenChoice(1);
    struct Case {
        int level;
        bool running;
        const char* first;
    };
    for (const Case& c : {Case{2, true, "-"}, Case{3, true, "B"}, Case{3, false, "-"}}) {
        SCOPED_TRACE(c.level);
        StoreRig rig({"natal_0", "natal_1"}, {});
        if (c.running) {
            rig.storeEvent.Set(campaign);
        }
        rig.currentLevelIndex.Value(c.level);
        rig.onDataLoad.Rise();
        EXPECT_EQ(rig.Shown("natal_0"), c.first);
        EXPECT_EQ(rig.Shown("natal_1"), "-");
    }
}

TEST(ItenOptionManagerTest, BadSpotNamesAreReportedAndTheGameGoesOn) {
    engine::LogCapture log;
    auto levels = TwoLevels();
    levels[0]->areas[0]->stages[0]->SetComplete(true);
    levels[0]->areas[0]->stages[0]->SetItenChoice(1);
    levels[0]->areas[0]->stages[1]->ID = "nowhere";
    levels[0]->areas[0]->stages[2]->ID.clear();  // a stage without an ID owns no spot
    // "L0_a0_0" twice, the second deeper in the tree: the first is used.
    ItenOption* nested = nullptr;
    StoreRig rig({"L0_a0_0", "L0_a0_1"}, levels, [&nested](engine::SceneObject& store) {
        nested = &StoreRig::AddSpot(store.CreateChild("Upstairs"), "L0_a0_0");
    });
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Multiple objects of type ItenOption with the name: L0_a0_0. "
                             "Each ItenOption need a unique name!"));
    ASSERT_NE(nested, nullptr);
    EXPECT_NE(&rig.Spot("L0_a0_0"), nested) << "the first spot is kept";

    rig.currentLevelIndex.Value(0);
    rig.onDataLoad.Rise();
    rig.onDataLoad.Rise();
    EXPECT_EQ(rig.Shown("L0_a0_0"), "B");
    EXPECT_FALSE(nested->option01->activeSelf() || nested->option02->activeSelf());
    EXPECT_EQ(rig.Shown("L0_a0_1"), "-") << "its stage is renamed: left alone";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << "the duplicate is named once";
    // Each stage without a spot is named once, however often the spots are refreshed.
    std::size_t nowhere = 0;
    for (const auto& e : log.Entries()) {
        nowhere += e.message.find("no ItenOption named \"nowhere\"") != std::string::npos;
    }
    EXPECT_EQ(nowhere, 1u);
    EXPECT_EQ(rig.loadedEvents, 2);
}

}  // namespace
