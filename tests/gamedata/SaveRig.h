// A player save wired to its variables, two avatar characters, two levels, three
// one-time actions, the question themes and the store campaign manager.
#pragma once
#include <memory>
#include <string>

#include "backend/StoreEventManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "gamedata/AvatarConfigurator.h"
#include "gamedata/GenericActionsManager.h"
#include "gamedata/PlayerSave.h"
#include "gamedata/ProgressWiring.h"
#include "quiz/QuestionThemes.h"

namespace IdentityTest {

// Builds a small world around a player save, so that tests can save and load without the whole
// game. Free helpers make palettes, outfits and level trees, and the rig's constructor connects
// the components to the channels the rig owns. A test changes these, raises the save event or
// calls ToBytes, and loads the result into another rig, where loadedCount tells how often the load
// was announced. The byte offsets in the blob tests depend on the sizes and ids chosen here.
inline std::shared_ptr<ColorGroup> Palette(const std::string& name, int size, int def = 0) {
    auto p = std::make_shared<ColorGroup>();
    p->name = name;
    p->defaultColor = def;
    for (int i = 0; i < size; ++i) {
        p->colors.push_back(engine::Color::FromHex(0x102030u * static_cast<unsigned>(i + 1)));
    }
    return p;
}

// Skin (colour only), Hair (3 items, two with a palette), Shoes (2 items, no palette).
inline void Dress(AvatarConfigurator& c) {
    // Each call makes new palettes, so a colour chosen for the woman does not reach the man.
    AvatarConfigurator::Group skin;
    skin.name = "Skin";
    skin.colorOnly = true;
    skin.colorGroup = Palette("skin", 6, 2);
    AvatarConfigurator::Group hair;
    hair.name = "Hair";
    // Short and Long share one palette object, so a colour set under one is also there under the
    // other.
    auto hairColours = Palette("hair", 8, 1);
    hair.itens = {{"Short", "", nullptr, hairColours, 0},
                  {"Long", "", nullptr, hairColours, 1},
                  {"Bald", "", nullptr, nullptr, 2}};
    AvatarConfigurator::Group shoes;
    shoes.name = "Shoes";
    shoes.itens = {{"Sneakers", "", nullptr, nullptr, 0}, {"Boots", "", nullptr, nullptr, 1}};
    // The blob stores its avatar pairs in this order. The groups have to be in place before the
    // defaults are applied to them.
    c.options = {skin, hair, shoes};
    c.ApplyDefaults();
}

inline std::shared_ptr<GameData::Level> Level(int areas, int stages) {
    auto l = std::make_shared<GameData::Level>();
    l->questionEasyPoints = 10;
    l->questionMedumPoints = 20;
    l->questionHardPoints = 30;
    for (int a = 0; a < areas; ++a) {
        auto area = std::make_shared<GameData::Area>();
        for (int s = 0; s < stages; ++s) {
            auto st = std::make_shared<GameData::Stage>();
            st->questionsEasy = 3;
            st->questionsMedium = 2;
            st->questionsHard = 1;
            area->stages.push_back(st);
        }
        l->areas.push_back(area);
    }
    // Called last, when the points and the whole tree are filled in.
    l->Configure();
    return l;
}

// Components hold addresses of the channels in this object and the load counter captures this, so
// a rig has to stay where it was built. With two rigs alive, the world of the later one is
// current, until the destruction of either clears it.
struct SaveRig {
    GameData::PlayerChannels player;
    GameData::ProgressChannels progress;
    GameData::StatisticsChannels stats;
    AvatarConfigurator* woman = nullptr;
    AvatarConfigurator* man = nullptr;
    AvatarSelector* selector = nullptr;
    ActionsEvent::GenericActionsManager* actions = nullptr;
    std::vector<ActionsEvent::GenericAction*> actionList;
    QuestionThemes* themes = nullptr;
    std::unique_ptr<GameData::SaveSectionOf<QuestionThemes>> themeSection;
    // The campaign manager the game runs, with no definitions: loads start no campaign.
    StoreEventManager* campaigns = nullptr;
    std::unique_ptr<GameData::SaveSectionOf<StoreEventManager>> campaignSection;
    GameData::PlayerSave* save = nullptr;
    int loadedCount = 0;
    engine::World world;  // last: its components leave before the variables they watch

    SaveRig() {
        engine::World::SetCurrent(&world);
        auto& avatar = world.CreateObject("Avatar");
        woman = &world.CreateObject("Woman").AddComponent<AvatarConfigurator>();
        man = &world.CreateObject("Man").AddComponent<AvatarConfigurator>();
        Dress(*woman);
        Dress(*man);
        // A third pair of shoes gives the two characters different item counts.
        man->options[2].itens.push_back({"Sandals", "", nullptr, nullptr, 2});
        selector = &avatar.AddComponent<AvatarSelector>();
        selector->avatarPointer = &player.avatarPointer;
        selector->woman = woman;
        selector->man = man;
        selector->avatarSelection = &player.avatarSelection;
        selector->nickname = &player.nickname;
        // The pointers are set only after the component was added, so it is switched off and on to
        // be enabled again with all of them in place.
        selector->SetEnabled(false);
        selector->SetEnabled(true);

        auto& acts = world.CreateObject("Actions");
        actions = &acts.AddComponent<ActionsEvent::GenericActionsManager>();
        // The id 300 needs both bytes of the stored id: it is 0x012C, written as 0x2C, 1.
        for (std::int16_t id : {4, 7, 300}) {
            auto& a = acts.AddComponent<ActionsEvent::ActionLevel3NewArea>();
            a.id = id;
            actions->actions.push_back(&a);
        }
        themes = &world.CreateObject("Themes").AddComponent<QuestionThemes>();
        themeSection = std::make_unique<GameData::SaveSectionOf<QuestionThemes>>(*themes);

        campaigns = &world.CreateObject("Campaigns").AddComponent<StoreEventManager>();
        campaignSection = std::make_unique<GameData::SaveSectionOf<StoreEventManager>>(*campaigns);

        auto& object = world.CreateObject("Save");
        // The sections are passed in the order in which the blob holds them: actions, themes,
        // campaigns.
        save = &GameData::AddPlayerSave(object, player, progress, stats, {Level(2, 3), Level(1, 2)},
                                        {actions, themeSection.get(), campaignSection.get()});
        save->SetEnabled(false);
        save->SetEnabled(true);
        progress.dataLoaded.Event.Subscribe(DelegateVoid([this] { ++loadedCount; }));
    }
    // This body runs before the members are destroyed, so the world is no longer current while its
    // objects go.
    ~SaveRig() { engine::World::SetCurrent(nullptr); }
};

}  // namespace IdentityTest
