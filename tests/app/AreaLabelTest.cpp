// The play screen's area label, wired as the game wires it, names the area being
// played: a campaign's area when the progression enters the campaign.
#include <gtest/gtest.h>

#include "app/AreaThemeWiring.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "tests/gamedata/ProgressionRig.h"
#include "tests/gamedata/TreeBuilders.h"

namespace {

using namespace GameData;

TEST(AreaLabelTest, TheTopBarNamesTheCampaignAreaWhileItIsPlayed) {
    std::vector<std::shared_ptr<Level>> levels;
    for (int i = 0; i < 4; ++i) {
        levels.push_back(GameDataTest::MakeLevel("L" + std::to_string(i), {{{1, 0, 0}}}));
    }
    levels[0]->areas[0]->name = "Recepção e Acolhimento";
    StringVar name;
    ColorVar primary, secondary;
    Callback onNewTheme;
    GameDataTest::ProgressionRig rig(levels);
    // Loaded before the wiring, so the label has to take the area that is already current, without
    // waiting for a change.
    rig.Load(0, 0, 0);
    auto& bar = rig.world.CreateObject("TopBar");
    bar.AddComponent<engine::ui::UINode>();
    auto& label = bar.AddComponent<engine::ui::Label>();
    // The placeholder differs from both expected names, so a label that is never written fails the
    // test.
    label.SetText("Área");
    app::BuildAreaTheme(rig.world, {&rig.progress.area, &name, &primary, &secondary, &onNewTheme},
                        {&label, nullptr});
    EXPECT_EQ(label.text(), "Recepção e Acolhimento") << "named at once";

    auto def = std::make_shared<StoreEventSchedule>();
    def->eventName = "Campanha de Natal";
    def->area = GameDataTest::MakeArea("natal", {{2, 0, 0}});
    auto campaign = std::make_shared<StoreEvent>();
    campaign->FromEvent(def);
    // The campaign is in place before the selection is raised. With four levels, 3 is the last
    // index, and selecting it is expected to show the campaign's name, not that level's own area.
    rig.progress.storeEvent.Set(campaign);
    rig.progress.maxLevel.Value(3);
    rig.progress.levelSelect.Rise(3);
    EXPECT_EQ(label.text(), "Campanha de Natal");

    // The store event is still set here; selecting level 0 alone must bring back the ordinary area
    // name.
    rig.progress.levelSelect.Rise(0);
    EXPECT_EQ(label.text(), "Recepção e Acolhimento");
}

}  // namespace
