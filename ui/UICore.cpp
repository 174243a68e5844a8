/*
 * Chooses the screen by writing its number to a shared variable that the screens listen to. Start
 * initialises the components below this object and then sets the first screen. After that the quiz
 * callbacks and the public handlers apply their rules, which read level, area and campaign at the
 * moment of the call, so those variables must be up to date first.
 */
#include "ui/UICore.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "framework/RequiredWires.h"
#include "gamedata/RunningCampaign.h"
#include "gamedata/StoreEvent.h"
#include "ui/UIBase.h"

namespace UI {

using GameData::ProgressionType;

namespace {

// Goes depth first, parents before their children, and leaves out the starting object's own
// components. Active state is not tested, so a screen that starts inactive is still initialised.
void CollectInits(const engine::SceneObject& object, std::vector<UIBaseInit*>& out) {
    for (const auto& child : object.children()) {
        for (const auto& c : child->components()) {
            if (auto* init = dynamic_cast<UIBaseInit*>(c.get()); init && !c->destroyed()) {
                out.push_back(init);
            }
        }
        CollectInits(*child, out);
    }
}

// A campaign that is running and not yet completed keeps the event level open.
bool CampaignOpen(const IntPtrVar* storeEvent) {
    const auto ev = GameData::RunningCampaign(storeEvent, "UICore");
    return ev && !ev->completed;
}

}  // namespace

void UICore::Start() {
    // Collecting first keeps the walk apart from anything an Init adds to the tree.
    std::vector<UIBaseInit*> inits;
    CollectInits(gameObject(), inits);
    for (UIBaseInit* init : inits) {
        init->Init();
    }
    // Screens subscribe in Init, so the value is set after that loop; earlier, they would miss it.
    if (state) {
        // The first assignment makes the second a real change, so the initial
        // screen plays in even if the asset already held its number.
        state->Value(-1);
        state->Value(ToInt(initialState));
    }
}

void UICore::OnEnable() {
    RequireWires("UICore", {{"state", state}});
    if (onQuizEnd) {
        subscriptions_.Add(onQuizEnd->Event, DelegateVoid::Bind<&UICore::OnQuizEnd>(this));
    }
    if (onQuizProgressUpdate) {
        subscriptions_.Add(onQuizProgressUpdate->Event,
                           DelegateVoid::Bind<&UICore::OnProgressionUpdate>(this));
    }
}

void UICore::OnDisable() {
    subscriptions_.Clear();
}

void UICore::Set(State s) {
    if (state) {
        state->Value(ToInt(s));
    }
}

void UICore::OnLogin() {
    // A missing variable counts as no avatar, like the value 0.
    const bool hasAvatar = avatarSelection && avatarSelection->Value() != 0;
    Set(hasAvatar ? State::Status : State::AvatarSelection);
}

void UICore::OnClickSubmitAvatar() {
    Set(State::Status);
}

void UICore::OnSubmitVerifyOpenAreaProgression() {
    const auto& level = currentLevel->Value();
    const auto& area = currentArea->Value();
    if (level->progressionType == ProgressionType::SceneProgression && area->AreaInProgress()) {
        Set(State::Dialog);
    } else {
        Set(State::Status);
    }
}

void UICore::OnSubmitStatus() {
    const std::int32_t levelIndex = currentLevelIndex->Value();
    // Indexes 0 to 2 skip the end-of-content test; index 3 is the first to reach it.
    if (levelIndex <= 2) {
        const bool scenes =
            currentLevel->Value()->progressionType == ProgressionType::SceneProgression;
        Set(scenes ? State::LevelProgression : State::Dialog);
        return;
    }
    // An open campaign keeps play going even when areaClean is complete, and areaClean is then not
    // read.
    if (!CampaignOpen(currentStoreEvent) && areaClean->Value()->IsComplete()) {
        onEndContent.Invoke();
        return;
    }
    Set(State::Dialog);
}

void UICore::OnQuizEnd() {
    const auto type = currentLevel->Value()->progressionType;
    if (type == ProgressionType::SceneProgression || type == ProgressionType::Event) {
        Set(State::AreaProgression);
    } else {
        // Other level types change no screen here; postQuizUpdate is raised instead.
        PosQuizEndUpdatedDone();
    }
}

void UICore::PosQuizEndUpdatedDone() {
    if (postQuizUpdate) {
        postQuizUpdate->Rise();
    }
}

void UICore::OnProgressionUpdate() {
    OnSubmitVerifyOpenAreaProgression();
}

}  // namespace UI
