#pragma once
// The player's journey around the quizzes: the level selector, the level map with
// its filling rings, the badges of the current area and the card of a new one, the
// stage backgrounds, and what the player is told when a level is missed or the
// event level is passed. One function builds and connects it all; the game and the
// tests call the same one.
#include <functional>
#include <memory>
#include <vector>

#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/Variables.h"
#include "gamedata/GameDataVariables.h"
#include "gamedata/Level.h"
#include "quiz/QuizAssets.h"
#include "ui/UILevelProgression.h"
#include "ui/UILevelSelector.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui
namespace GameData {
class BadgesManager;
class GameProgression;
}  // namespace GameData
class BackgoundManager;

namespace UI {
class CurrentAreaBadges;
class Strings;
class ThemePtrToTMP;
class UIBadge;
class UICore;
class UIPopUp;
struct StatusScreen;
}  // namespace UI

namespace app {

// The channels the journey shares with the rest of the game.
struct JourneyChannels {
    engine::World* world = nullptr;
    engine::SceneObject* screens = nullptr;
    engine::SceneObject* overlays = nullptr;
    const UI::Strings* strings = nullptr;
    std::vector<std::shared_ptr<GameData::Level>> levels;
    IntVar* coreState = nullptr;
    LevelVar* level = nullptr;
    AreaVar* area = nullptr;
    StageVar* stage = nullptr;
    IntVar* levelIndex = nullptr;
    IntVar* areaIndex = nullptr;
    IntVar* maxLevel = nullptr;
    IntVar* totalLevels = nullptr;
    StringVar* popupSet = nullptr;
    ColorVar* areaPrimaryColor = nullptr;
    ColorVar* areaSecondaryColor = nullptr;
    Callback* onNewTheme = nullptr;
    Callback* saveEvent = nullptr;
    Callback* quizPrepare = nullptr;
    Callback* gameStart = nullptr;
    Callback* gameEnd = nullptr;
    QuizResultVar* gameResult = nullptr;
    // The progression's "position published after a quiz".
    Callback* progressUpdate = nullptr;
    UI::UICore* core = nullptr;
    GameData::GameProgression* progression = nullptr;
    UI::StatusScreen* status = nullptr;
    UI::UIPopUp* popup = nullptr;
    // Ends the program (the back key on the status page, answered "leave").
    std::function<void()> quitGame;
    // Where the progression hears a level chosen (and chosen to start over).
    CallbackInt* levelSelect = nullptr;
    CallbackInt* levelSelectAndReset = nullptr;
    // The player's best question theme, named on the status page (optional).
    IntPtrVar* themeBest = nullptr;
};

// What the journey owns: its own channels, then what it built.
struct Journey {
    // The state machine hears the position after a quiz through this, once the map
    // has had its turn.
    Callback coreProgressUpdate;
    IntPtrVar badgeList, newBadge;
    UI::LevelSelectorTexts selectorTexts;
    // The level the map shows: the one just played after a quiz, else the current one.
    LevelVar mapLevel;
    IntVar mapAreaIndex;

    UI::LevelSelectorScreen selector;
    UI::LevelMapScreen map;
    GameData::BadgesManager* badges = nullptr;
    UI::CurrentAreaBadges* badgeRow = nullptr;
    UI::UIBadge* badgeCard = nullptr;
    BackgoundManager* backgrounds = nullptr;
    engine::ui::Button* levelsButton = nullptr;
    engine::ui::Button* mapButton = nullptr;
    // On the status page's progress card: the level dots and the best theme.
    engine::SceneObject* statusDots = nullptr;
    UI::ThemePtrToTMP* bestTheme = nullptr;

    // How the map was entered, which says where its button goes. The play button's
    // way through the map goes straight on to the stage's dialog.
    enum class MapEntry { FromPlay, FromStatus, AfterQuiz };
    MapEntry mapEntry = MapEntry::FromPlay;
    std::shared_ptr<GameData::Level> playedLevel;
    bool playedSceneProgression = false;
};

// Builds the journey into `journey`. The progression listens to the channels'
// `levelSelect` and `levelSelectAndReset`; the state machine's position-after-a-quiz
// event is set here, so this runs before the screens are enabled.
void BuildJourney(Journey& journey, const JourneyChannels& channels);

// The background pictures by id, and the default one.
inline constexpr const char* DEFAULT_BACKGROUND = "bg_default";

}  // namespace app
