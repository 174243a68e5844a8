/*
 * Switches scene objects on and off so that at most the background matching the current stage
 * shows, and takes it away during a quiz. Stage changes choose currentBackground; a quiz's start
 * and end hide and restore that choice without choosing again. The delayed hide is the one piece
 * of state the handlers share, so both quiz handlers cancel it before doing anything else.
 */
#include "ui/BackgoundManager.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "framework/RequiredWires.h"
#include "gamedata/Stage.h"

void BackgoundManager::OnEnable() {
    RequireWires("BackgoundManager",
                 {{"stageObj", stageObj}, {"backgroundDefault", backgroundDefault}});
    OnStageChange(stageObj ? stageObj->Value() : nullptr);
    if (currentBackground) {
        currentBackground->SetActive(true);
    }
    subs_.AddIf(stageObj, &StageVar::ValueSet,
                [this](const std::shared_ptr<GameData::Stage>& s) { OnStageChange(s); });
    subs_.AddIf(quizEnd, &QuizResultVar::ValueSet,
                [this](const std::shared_ptr<Quiz::QuizResult>& r) { OnEndQuiz(r); });
    subs_.AddIf(quizBegin, &Callback::Event, [this] { OnQuizBegin(); });
}

// The delayed call captures `this`, so it is cancelled along with the subscriptions.
void BackgoundManager::OnDisable() {
    subs_.Clear();
    CancelPendingHide();
}

void BackgoundManager::HideAll() {
    if (backgroundDefault) {
        backgroundDefault->SetActive(false);
    }
    for (auto* b : backgrounds) {
        if (b) {
            b->SetActive(false);
        }
    }
}

void BackgoundManager::CancelPendingHide() {
    if (pendingHide_) {
        Invoker::Cancel(pendingHide_);
        pendingHide_.reset();
    }
}

void BackgoundManager::OnStageChange(const std::shared_ptr<GameData::Stage>& stage) {
    HideAll();
    // Cleared first, so that a null after the search means no match and leads to the default. If
    // that is null as well, nothing shows.
    currentBackground = nullptr;
    if (stage && !stage->backgroundID.empty()) {
        for (auto* b : backgrounds) {
            if (b && b->name() == stage->backgroundID) {
                currentBackground = b;
                break;
            }
        }
        if (!currentBackground) {
            engine::Log::Warning("Background not found: " + stage->backgroundID +
                                 "; the default one shows");
        }
    }
    if (!currentBackground) {
        currentBackground = backgroundDefault;
    }
    if (currentBackground) {
        currentBackground->SetActive(true);
    }
}

void BackgoundManager::OnQuizBegin() {
    // Cancelling first keeps a single hide pending: a second start during the delay begins the
    // wait again.
    CancelPendingHide();
    pendingHide_ = Invoker::Delayed(Invokable([this] {
                                        // Cleared before hiding, so HidePending no longer reports
                                        // a hide that has run.
                                        pendingHide_.reset();
                                        HideAll();
                                    }),
                                    HIDE_DELAY, 1, UpdateMode::Normal);
}

// The result itself is not looked at. currentBackground was kept while hidden, so it can simply be
// switched on again.
void BackgoundManager::OnEndQuiz(const std::shared_ptr<Quiz::QuizResult>&) {
    CancelPendingHide();
    HideAll();
    if (currentBackground) {
        currentBackground->SetActive(true);
    }
}
