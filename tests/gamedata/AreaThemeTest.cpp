// The area theme: the current area published, empty areas, campaigns followed and left.
#include <gtest/gtest.h>

#include "ProgressionRig.h"
#include "TreeBuilders.h"
#include "gamedata/AreaTheme.h"

using namespace GameData;
using GameDataTest::MakeArea;
using GameDataTest::MakeLevel;

namespace {

// Holds the variables and the event that the theme writes to, and counts how often a new theme is
// announced. The theme gets their addresses, so this must outlive its active time.
struct ThemeChannels {
    StringVar name;
    ColorVar primary, secondary;
    Callback onNewTheme;
    int themes = 0;

    ThemeChannels() {
        // The delegate captures this, so the object must stay where it was built.
        onNewTheme.Event += DelegateVoid([this] { ++themes; });
    }
    // To be called before the object is activated, because the theme already publishes at that
    // moment.
    void Wire(AreaTheme& theme, AreaVar& area) {
        theme.areaVar = &area;
        theme.areaName = &name;
        theme.areaPrimaryColor = &primary;
        theme.areaSecondaryColor = &secondary;
        theme.onNewTheme = &onNewTheme;
    }
};

std::shared_ptr<Area> Coloured(const std::string& name, unsigned primary, unsigned secondary) {
    auto a = MakeArea(name, {{1, 0, 0}});
    a->primaryColor = engine::Color::FromHex(primary);
    a->secondaryColor = engine::Color::FromHex(secondary);
    return a;
}

}  // namespace

TEST(AreaThemeTest, PublishesTheCurrentAreaAtOnceThenEveryAreaSet) {
    ThemeChannels ch;
    // Declared before the world, as the channels are, so both outlive the component that holds
    // their addresses.
    AreaVar area;
    // Set before the theme exists, so activation has to read the stored area; no event will come
    // for it.
    area = Coloured("Recepção e Acolhimento", 0x1E88E5, 0x90CAF9);
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    auto& o = world.CreateObject("Theme");
    o.SetActive(false);
    auto& theme = o.AddComponent<AreaTheme>();
    ch.Wire(theme, area);
    o.SetActive(true);
    EXPECT_EQ(ch.name.Value(), "Recepção e Acolhimento");
    EXPECT_EQ(ch.primary.Value(), engine::Color::FromHex(0x1E88E5));
    EXPECT_EQ(ch.secondary.Value(), engine::Color::FromHex(0x90CAF9));
    EXPECT_EQ(ch.themes, 1);

    // While active, the theme hears each assignment at once, without a frame being run.
    area = Coloured("Caixa", 0x43A047, 0xA5D6A7);
    EXPECT_EQ(ch.name.Value(), "Caixa");
    EXPECT_EQ(ch.primary.Value(), engine::Color::FromHex(0x43A047));
    EXPECT_EQ(ch.themes, 2);
    area = area.Value();  // the same area again is a new theme event too
    EXPECT_EQ(ch.themes, 3);
    // The variable does change, but a null area is ignored: the name stays and the count remains
    // 3.
    area = nullptr;  // no area: the theme showing stays
    EXPECT_EQ(ch.name.Value(), "Caixa");
    EXPECT_EQ(ch.themes, 3);

    o.SetActive(false);
    area = Coloured("Estoque", 0, 0);
    EXPECT_EQ(ch.name.Value(), "Caixa") << "inactive: not listening";
    // Activation reads the current area again, so the change missed while inactive is caught up
    // here.
    o.SetActive(true);
    EXPECT_EQ(ch.name.Value(), "Estoque");
}

TEST(AreaThemeTest, EmptyAreaVariableAtActivationPublishesNothing) {
    ThemeChannels ch;
    AreaVar area;
    engine::World world{std::make_unique<engine::SteppedTimeSource>()};
    auto& o = world.CreateObject("Theme");
    o.SetActive(false);
    ch.Wire(o.AddComponent<AreaTheme>(), area);
    // A marker that would be overwritten if the theme published an empty area.
    ch.name = "before";
    o.SetActive(true);
    EXPECT_EQ(ch.name.Value(), "before");
    EXPECT_EQ(ch.themes, 0);
}

TEST(AreaThemeTest, FollowsTheProgressionIntoARunningCampaignAndBack) {
    std::vector<std::shared_ptr<Level>> levels;
    for (int i = 0; i < 4; ++i) {
        levels.push_back(MakeLevel("L" + std::to_string(i), {{{1, 0, 0}}}));
    }
    // Gives the first level's area a name that can be recognised, both now and on the return from
    // the campaign.
    levels[0]->areas[0]->name = "Recepção e Acolhimento";
    GameDataTest::ProgressionRig rig(levels);
    ThemeChannels ch;
    auto& o = rig.world.CreateObject("Theme");
    o.SetActive(false);
    ch.Wire(o.AddComponent<AreaTheme>(), rig.progress.area);
    o.SetActive(true);
    rig.Load(0, 0, 0);
    EXPECT_EQ(ch.name.Value(), "Recepção e Acolhimento");

    auto def = std::make_shared<StoreEventSchedule>();
    def->eventName = "Campanha de Natal";
    // The area's own name differs from the event's, so the check below shows that the event's name
    // is the one published.
    def->area = Coloured("natal", 0xC62828, 0xFFD54F);
    auto campaign = std::make_shared<StoreEvent>();
    campaign->FromEvent(def);
    // The campaign is set and the highest level raised before level 3 is selected. The selection
    // then puts the campaign's area into the area variable, which the theme follows.
    rig.progress.storeEvent.Set(campaign);
    rig.progress.maxLevel.Value(3);
    rig.progress.levelSelect.Rise(3);
    ASSERT_EQ(rig.progress.area.Value(), campaign->area);
    EXPECT_EQ(ch.name.Value(), "Campanha de Natal");
    EXPECT_EQ(ch.primary.Value(), engine::Color::FromHex(0xC62828));
    EXPECT_EQ(ch.secondary.Value(), engine::Color::FromHex(0xFFD54F));

    // Selecting an ordinary level leaves the campaign, and the first level's area is published
    // again.
    rig.progress.levelSelect.Rise(0);
    EXPECT_EQ(ch.name.Value(), "Recepção e Acolhimento");
    // The channels are declared after the rig and so are destroyed first; the theme must have
    // stopped writing to them by then.
    o.SetActive(false);  // before the rig's variables go
}
