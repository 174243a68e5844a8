#include "app/JourneyWiring.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "framework/FrameSkipper.h"
#include "gamedata/BadgesManager.h"
#include "gamedata/GameProgression.h"
#include "ui/BackKey.h"
#include "ui/BackgoundManager.h"
#include "ui/CurrentAreaBadges.h"
#include "ui/JourneyLook.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"
#include "ui/ThemePtrToTMP.h"
#include "ui/UIBadge.h"
#include "ui/UIChoicePopUp.h"
#include "ui/UICore.h"
#include "ui/UIStatus.h"

namespace app {

namespace {

using UI::CoreState;
using UI::ToInt;
using MapEntry = Journey::MapEntry;

// A round button with a caption under it, for the corners of the status page.
engine::ui::Button& CornerButton(engine::SceneObject& page, const std::string& name, float x,
                                 const std::string& icon, const std::string& caption) {
    namespace ui = engine::ui;
    using namespace UI::Kit;
    using engine::render::TextAlign;
    const float size = 88;
    engine::SceneObject& o = Node(page, name, x, 40, size, size);
    auto& fill = Fill(o, SURFACE, ui::Shape::Circle);
    fill.outlineWidth = 2;
    fill.outlineColor = BORDER;
    fill.raycastTarget = true;
    auto& button = o.AddComponent<ui::Button>();
    button.colorTransition = false;
    Text(o, "Icon", 0, 0, size, size, icon, 40, true, PRIMARY, TextAlign::Center).wrap = false;
    Text(o, "Caption", -24, size + 4, size + 48, 32, caption, 24, true, TEXT, TextAlign::Center)
        .wrap = false;
    return button;
}

// The stage backgrounds as a band behind the top of the level map (the status page
// shows the store through it): pictures BAND_H high, cut to the header above the
// path, so the rings stand on the plain page.
constexpr float BAND_H = 360;
constexpr float HEADER_H = 176;
// The status page's play button ends at 1120; the row sits 24 under it, clear of the
// buttons above the play button.
constexpr float BADGE_ROW_Y = 1144;

void BuildBackgrounds(Journey& j, const JourneyChannels& c, engine::SceneObject& page) {
    namespace ui = engine::ui;
    auto& band = ui::Node(page, "Background", 0, 0, UI::Kit::CANVAS_W, HEADER_H);
    // Faint, so the title and the dots in front of it read first.
    band.GetComponent<ui::UINode>()->groupAlpha = 0.3f;
    band.GetComponent<ui::UINode>()->clipChildren = true;
    // Under everything else on the page.
    band.SetSiblingIndex(0);
    std::vector<std::string> ids;
    auto addId = [&ids](const std::string& id) {
        if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(id);
        }
    };
    for (const auto& level : c.levels) {
        for (const auto& area :
             level ? level->areas : std::vector<std::shared_ptr<GameData::Area>>{}) {
            for (const auto& stage : area->stages) {
                addId(stage->backgroundID);
            }
        }
    }
    auto& holder = c.world->CreateObject("Backgrounds");
    holder.SetActive(false);
    auto& manager = holder.AddComponent<BackgoundManager>();
    auto make = [&band](const std::string& id) -> engine::SceneObject* {
        const std::string file =
            engine::render::FindContentFile("pictures/backgrounds/" + id + ".png");
        if (file.empty()) {
            return nullptr;
        }
        auto& o = ui::Node(band, id, 0, 0, UI::Kit::CANVAS_W, BAND_H);
        auto& img = o.AddComponent<ui::Image>();
        img.sprite = engine::render::Picture::LoadWhenDrawn(file);
        img.raycastTarget = false;
        o.SetActive(false);
        return &o;
    };
    manager.backgroundDefault = make(DEFAULT_BACKGROUND);
    for (const auto& id : ids) {
        if (auto* o = make(id)) {
            manager.backgrounds.push_back(o);
        }
    }
    manager.stageObj = c.stage;
    manager.quizBegin = c.gameStart;
    manager.quizEnd = c.gameResult;
    holder.SetActive(true);
    j.backgrounds = &manager;
}

void BuildBadges(Journey& j, const JourneyChannels& c, UI::StatusScreen& status) {
    namespace ui = engine::ui;
    using namespace UI::Kit;
    auto& o = c.world->CreateObject("Badges");
    o.SetActive(false);
    j.badges = &o.AddComponent<GameData::BadgesManager>();
    j.badges->currentArea = c.area;
    j.badges->currentStage = c.stage;
    j.badges->badgeList = &j.badgeList;
    j.badges->badge = &j.newBadge;
    j.badges->quizEnd = c.gameEnd;
    o.SetActive(true);

    // The row of the area's badges under the play button, the earned ones centred.
    const int slots = 6;
    const float slot = 72, gap = 16;
    auto& row = Node(*status.page, "Badges", MARGIN, BADGE_ROW_Y, WIDTH, slot);
    auto& shown = row.AddComponent<UI::CurrentAreaBadges>();
    shown.badgesPtrVar = &j.badgeList;
    shown.centred = true;
    shown.gap = gap;
    for (int k = 0; k < slots; ++k) {
        auto& s = Node(row, "Badge" + std::to_string(k), static_cast<float>(k) * (slot + gap), 0,
                       slot, slot);
        // The medal shows when a badge has no picture.
        auto& medal = Fill(s, POINTS, ui::Shape::Circle);
        medal.preserveAspect = true;
        medal.raycastTarget = false;
        s.SetActive(false);
        shown.images.push_back(&medal);
    }
    j.badgeRow = &shown;

    UI::BadgeCard card = UI::BuildBadgeCard(*c.overlays, *c.strings);
    // Under the pop-ups, which may have something to say at the same moment.
    card.root->SetSiblingIndex(0);
    card.badge->gameObject().SetSiblingIndex(0);
    card.badge->newBadgePointer = &j.newBadge;
    card.badge->primaryColor = c.areaPrimaryColor;
    card.badge->secondaryColor = c.areaSecondaryColor;
    card.badge->onNewTheme = c.onNewTheme;
    card.badge->Init();
    j.badgeCard = card.badge;
}

void ShowMap(Journey& j, const JourneyChannels& c, MapEntry entry,
             std::shared_ptr<GameData::Level> level) {
    j.mapEntry = entry;
    const auto current = c.level->Value();
    j.mapLevel = level ? level : current;
    const int areas = j.mapLevel.Value() ? static_cast<int>(j.mapLevel.Value()->areas.size()) : 0;
    j.mapAreaIndex = j.mapLevel.Value() == current ? c.areaIndex->Value() : std::max(areas - 1, 0);
    *c.coreState = ToInt(CoreState::LevelProgression);
}

void BuildMap(Journey& j, const JourneyChannels& c) {
    j.map = UI::BuildLevelMapScreen(
        *c.screens, *c.strings, c.levels,
        {c.coreState, &j.mapLevel, c.area, &j.mapAreaIndex, c.levelIndex, c.totalLevels});
    auto* screen = j.map.screen;
    // A level without the map goes on to its stage's dialog, as after the map.
    screen->onComplete.AddListener([c] { *c.coreState = ToInt(CoreState::Dialog); });
    screen->onIntro.AddListener([&j, c, screen] {
        if (j.mapEntry == MapEntry::FromPlay) {
            // Not from inside the state's change: the screens after this one in that
            // change would hear the old state after the new one.
            FrameSkipper::Skip(
                [c, screen] {
                    if (screen->state == UI::UIBase::State::Intro ||
                        screen->state == UI::UIBase::State::Showing) {
                        *c.coreState = ToInt(CoreState::Dialog);
                    }
                },
                1);
            return;
        }
        j.map.nextLabel->SetText(
            c.strings->Get(j.mapEntry == MapEntry::AfterQuiz ? "map.continue" : "map.play"));
    });
    screen->onOutro.AddListener([&j] { j.mapEntry = MapEntry::FromPlay; });
    j.map.next->onClick.AddListener([&j, c] {
        *c.coreState =
            ToInt(j.mapEntry == MapEntry::AfterQuiz ? CoreState::Status : CoreState::Dialog);
    });
    auto back = [c] { *c.coreState = ToInt(CoreState::Status); };
    j.map.back->onClick.AddListener(back);
    auto& key = j.map.page->AddComponent<UI::BackKey>();
    key.screen = screen;
    key.popup = c.popup;
    key.onBack.AddListener(back);
}

void BuildSelector(Journey& j, const JourneyChannels& c) {
    j.selector =
        UI::BuildLevelSelectorScreen(*c.screens, *c.strings, c.levels,
                                     {c.coreState, c.levelIndex, c.maxLevel, c.popupSet,
                                      c.levelSelect, c.levelSelectAndReset, &j.selectorTexts});
    for (auto* button : j.selector.buttons) {
        button->onSubmit.AddListener([c] {
            // The new position is progress, and its stage's quiz is prepared afresh.
            c.saveEvent->Rise();
            c.quizPrepare->Rise();
            *c.coreState = ToInt(CoreState::Status);
        });
    }
    auto back = [c] { *c.coreState = ToInt(CoreState::Status); };
    j.selector.back->onClick.AddListener(back);
    auto& key = j.selector.page->AddComponent<UI::BackKey>();
    key.screen = j.selector.screen;
    key.popup = c.popup;
    key.onBack.AddListener(back);
}

void BuildStatusWays(Journey& j, const JourneyChannels& c, UI::StatusScreen& status) {
    using namespace UI::Kit;
    j.levelsButton =
        &CornerButton(*status.page, "Levels", MARGIN, "\u2630", c.strings->Get("status.levels"));
    j.levelsButton->onClick.AddListener([c] { *c.coreState = ToInt(CoreState::LevelSelection); });
    j.mapButton = &CornerButton(*status.page, "Map", CANVAS_W - MARGIN - 88, "\u2691",
                                c.strings->Get("status.map"));
    j.mapButton->onClick.AddListener([&j, c] { ShowMap(j, c, MapEntry::FromStatus, nullptr); });
    // The back key on the status page asks whether to leave the game.
    auto& key = status.page->AddComponent<UI::BackKey>();
    key.screen = status.status;
    key.popup = c.popup;
    key.onBack.AddListener([c] {
        UI::UIChoicePopUp::Add(
            c.strings->Get("game.leave.question"), c.strings->Get("game.leave.leave"),
            c.strings->Get("game.leave.stay"), DelegateGeneric<int>([c](int option) {
                if (option == 0 && c.quitGame) {
                    c.quitGame();
                }
            }));
    });
}

// The progress card names the level; its dots say how far along the levels that is,
// and the line under the area names the player's best theme.
void BuildStatusCard(Journey& j, const JourneyChannels& c, UI::StatusScreen& status) {
    namespace ui = engine::ui;
    using namespace UI::Kit;
    engine::SceneObject* card = status.page->Find("Progress");
    if (!card) {
        return;
    }
    const float pad = 40, inner = WIDTH - 2 * pad;
    const float dot = 16, dotGap = 8;
    const float dotsW = LevelDotsWidth(c.levels.size(), dot, dotGap);
    if (dotsW > 0) {
        j.statusDots = &LevelDots(*card, "Dots", pad + inner - dotsW, 32 + (40 - dot) / 2,
                                  c.levels.size(), dot, dotGap, c.totalLevels, c.levelIndex);
        // The level's name gives way to the dots.
        if (auto* level = status.status->levelLabel) {
            if (auto* node = level->gameObject().GetComponent<ui::UINode>()) {
                node->Place(pad, 32, inner - dotsW - 16, 40);
            }
        }
    }
    // The mode line ("campaign", "cleaning": short words) keeps its left part.
    const float modeW = 240, themeW = inner - modeW - 16;
    if (status.mode) {
        if (auto* node = status.mode->gameObject().GetComponent<ui::UINode>()) {
            node->Place(pad, 184, modeW, 36);
        }
        status.mode->wrap = false;
        status.mode->minFontSize = 20;
        status.mode->ellipsis = true;
    }
    auto& label = Text(*card, "BestTheme", pad + inner - themeW, 184, themeW, 36, "", 24, false,
                       SECONDARY, engine::render::TextAlign::Right);
    label.wrap = false;
    label.minFontSize = 20;
    label.ellipsis = true;
    // With no mode to show, the theme has the whole line.
    auto* themeNode = label.gameObject().GetComponent<ui::UINode>();
    auto place = [themeNode, pad, inner, themeW](bool wide) {
        const float w = wide ? inner : themeW;
        themeNode->Place(pad + inner - w, 184, w, 36);
    };
    status.status->onNormal.AddListener([place] { place(true); });
    status.status->onEvent.AddListener([place] { place(false); });
    status.status->onClean.AddListener([place] { place(false); });
    auto& theme = label.gameObject().AddComponent<UI::ThemePtrToTMP>();
    theme.label = &label;
    theme.pointer = c.themeBest;
    theme.prefix = c.strings->Get("status.bestTheme");
    j.bestTheme = &theme;
}

void BuildOutcomes(const JourneyChannels& c) {
    auto tell = [c](const char* key) { return [c, key] { *c.popupSet = c.strings->Get(key); }; };
    c.progression->onGameOver.AddListener(tell("progress.gameOver"));
    c.progression->onStoreEventEnd.AddListener(tell("progress.storeEventEnd"));
    c.progression->onCleaningEnd.AddListener(tell("progress.cleaningEnd"));
}

}  // namespace

void BuildJourney(Journey& j, const JourneyChannels& c) {
    BuildMap(j, c);
    BuildBackgrounds(j, c, *j.map.page);
    BuildBadges(j, c, *c.status);
    BuildSelector(j, c);
    BuildStatusWays(j, c, *c.status);
    BuildStatusCard(j, c, *c.status);
    BuildOutcomes(c);

    // After a quiz on a level that uses the map, the map shows the level just played
    // filling up; its button then leads to the status page. Other levels go on as
    // the state machine says.
    // The map follows the position, unless it was asked to show another level.
    j.mapLevel = c.level->Value();
    j.mapAreaIndex = c.areaIndex->Value();
    c.level->ValueSet += DelegateGeneric<std::shared_ptr<GameData::Level>>(
        [&j](const std::shared_ptr<GameData::Level>& l) { j.mapLevel = l; });
    c.areaIndex->ValueSet += DelegateGeneric<int>([&j](const int& i) { j.mapAreaIndex = i; });
    c.gameEnd->Event += DelegateVoid([&j, c] {
        const auto level = c.level->Value();
        j.playedSceneProgression =
            level && level->progressionType == GameData::ProgressionType::SceneProgression &&
            c.levelIndex->Value() <= GameData::GameProgression::LAST_REGULAR_LEVEL;
        j.playedLevel = level;
    });
    c.core->onQuizProgressUpdate = &j.coreProgressUpdate;
    c.progressUpdate->Event += DelegateVoid([&j, c] {
        if (j.playedSceneProgression) {
            j.playedSceneProgression = false;
            ShowMap(j, c, MapEntry::AfterQuiz, j.playedLevel);
            return;
        }
        j.coreProgressUpdate.Rise();
    });
}

}  // namespace app
