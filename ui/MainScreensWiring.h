#pragma once
// The state machine and the screens every run goes through, wired the one way the
// game and its tests both use: the entry screens (login, nickname, status) and a
// stage's screens (its dialog, the answer pages, the quiz summary). What happens when
// the player leaves a screen beyond the state machine's own rules is the caller's.
#include <string>

#include "backend/BackendVariables.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "framework/Callbacks.h"
#include "framework/Variables.h"
#include "gamedata/PlayerChannels.h"
#include "gamedata/ProgressChannels.h"
#include "quiz/PlayChannels.h"
#include "quiz/QuizAssets.h"
#include "ui/DialogChannels.h"
#include "ui/DialogScene.h"
#include "ui/QuizLeave.h"
#include "ui/Strings.h"
#include "ui/UIAvatar.h"
#include "ui/UICore.h"
#include "ui/UIDialog.h"
#include "ui/UILogin.h"
#include "ui/UIQuizSummary.h"
#include "ui/UIResultCorrect.h"
#include "ui/UIResultIncorrect.h"
#include "ui/UIResultTimeout.h"
#include "ui/UIStatus.h"

namespace UI {

// All required.
struct ScreenChannels {
    IntVar* coreState = nullptr;
    GameData::ProgressChannels* progress = nullptr;
    GameData::PlayerChannels* player = nullptr;
    // A quiz ended (the session's end).
    Callback* quizEnd = nullptr;
    AWSAPIObj* aws = nullptr;
    NuvPlayerObj* nuvPlayer = nullptr;
    engine::Preferences* preferences = nullptr;
};

// The state machine on `screens`, starting at the login.
UICore& AddCore(engine::SceneObject& screens, const ScreenChannels& channels);

struct EntryScreens {
    UICore* core = nullptr;
    LoginScreen login;
    AvatarScreen avatar;
    StatusScreen status;
};

// The state machine on `screens` (inactive until the caller switches it on, so the
// machine starts every screen) and the login, nickname and status screens. A login
// and the status page's play go to the state machine.
EntryScreens BuildEntryScreens(engine::SceneObject& screens, const Strings& strings,
                               const ScreenChannels& channels);

struct StageScreens {
    Dialog::Scene* dialogScene = nullptr;
    DialogScreen dialog;
    ResultCorrectScreen correct;
    ResultIncorrectScreen incorrect;
    ResultTimeoutScreen timeout;
    QuizSummaryScreen summary;
    // The dialog content read; when it could not be used, its error and nothing built.
    Dialog::DialogContent content;
};

// The dialog scene on a "DialogScene" object of `world`, the dialog screen, and the
// pages after each answer and after the quiz, showing `questionResult`.
StageScreens BuildStageScreens(engine::SceneObject& screens, engine::World& world,
                               const Strings& strings, const ScreenChannels& channels,
                               DialogChannels& dialog, QuestionResultVar& questionResult);

// Leaving a running quiz with the back key, on a "QuizLeave" object of `world`: asks
// first, holding the countdown while it asks.
QuizLeave& BuildQuizLeave(engine::World& world, const Strings& strings, Quiz::Core* session,
                          IntVar& coreState, Quiz::PlayChannels& quiz);

}  // namespace UI
