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
#include "quiz/QuestionThemes.h"

namespace IdentityTest {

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
    AvatarConfigurator::Group skin;
    skin.name = "Skin";
    skin.colorOnly = true;
    skin.colorGroup = Palette("skin", 6, 2);
    AvatarConfigurator::Group hair;
    hair.name = "Hair";
    auto hairColours = Palette("hair", 8, 1);
    hair.itens = {{"Short", "", nullptr, hairColours, 0},
                  {"Long", "", nullptr, hairColours, 1},
                  {"Bald", "", nullptr, nullptr, 2}};
    AvatarConfigurator::Group shoes;
    shoes.name = "Shoes";
    shoes.itens = {{"Sneakers", "", nullptr, nullptr, 0}, {"Boots", "", nullptr, nullptr, 1}};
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
    l->Configure();
    return l;
}

struct SaveRig {
    Callback loaded, saveEvent;
    StringVar stringToSend, nickname;
    IntVar avatarSelection, questionsAnswered, questionsCorrect;
    FloatVar totalTime, remainingTime, totalPoints, gainedPoints;
    IntVar dAnswered, dCorrect, oAnswered, oCorrect, mAnswered, mCorrect;
    DateTimeVar lastInfoUpdate;
    IntVar maxLevel, maxArea, maxStage, levelIndex, areaIndex, stageIndex;
    IntVar cleanWeekIndex{-1};
    IntPtrVar avatarPointer;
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
        man->options[2].itens.push_back({"Sandals", "", nullptr, nullptr, 2});
        selector = &avatar.AddComponent<AvatarSelector>();
        selector->avatarPointer = &avatarPointer;
        selector->woman = woman;
        selector->man = man;
        selector->avatarSelection = &avatarSelection;
        selector->nickname = &nickname;
        selector->SetEnabled(false);
        selector->SetEnabled(true);

        auto& acts = world.CreateObject("Actions");
        actions = &acts.AddComponent<ActionsEvent::GenericActionsManager>();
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
        save = &object.AddComponent<GameData::PlayerSave>();
        save->onPlayerDataLoaded = &loaded;
        save->savePlayerDataEvent = &saveEvent;
        save->stringToSend = &stringToSend;
        save->nicknameObj = &nickname;
        save->avatarSelection = &avatarSelection;
        save->avatarConfiguratorPointer = &avatarPointer;
        save->questionsAnswered = &questionsAnswered;
        save->questionsCorrect = &questionsCorrect;
        save->totalTime = &totalTime;
        save->remainingTime = &remainingTime;
        save->totalPoints = &totalPoints;
        save->gainedPoints = &gainedPoints;
        save->discernmentQuestionsAnswered = &dAnswered;
        save->discernmentQuestionsCorrect = &dCorrect;
        save->observationQuestionsAnswered = &oAnswered;
        save->observationQuestionsCorrect = &oCorrect;
        save->memoryQuestionsAnswered = &mAnswered;
        save->memoryQuestionsCorrect = &mCorrect;
        save->lastInfoUpdate = &lastInfoUpdate;
        save->maxLevel = &maxLevel;
        save->maxArea = &maxArea;
        save->maxStage = &maxStage;
        save->currentLevelIndex = &levelIndex;
        save->currentAreaIndex = &areaIndex;
        save->currentStageIndex = &stageIndex;
        save->levels = {Level(2, 3), Level(1, 2)};
        save->actionsManager = actions;
        save->questionThemes = themeSection.get();
        save->storeEventManager = campaignSection.get();
        save->cleanWeekIndex = &cleanWeekIndex;
        save->SetEnabled(false);
        save->SetEnabled(true);
        loaded.Event.Subscribe(DelegateVoid([this] { ++loadedCount; }));
    }
    ~SaveRig() { engine::World::SetCurrent(nullptr); }
};

}  // namespace IdentityTest
