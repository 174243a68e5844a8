/*
 * Looks the area up by its ID on the first enable that finds it and keeps it, so later enables
 * compare its live completion with the remembered complete flag. A change from false to true
 * between two enables triggers the "Complete" look; nothing here polls while an item stays on
 * view. The trip item also holds at most one delayed call, which OnDisable cancels.
 */
#include "ui/AreaMapItems.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "gamedata/Level.h"
#include "widgets/NumberCurves.h"

namespace UI {

namespace {

std::shared_ptr<GameData::Area> Resolve(const LevelVar* level, const std::string& id) {
    const auto l = level ? level->Value() : nullptr;
    return l ? l->GetAreaById(id) : nullptr;
}

}  // namespace

void UIAreaProgression::OnEnable() {
    // A failed lookup leaves area null, so the next enable tries again; the label is written only
    // when the lookup succeeds.
    if (!area) {
        area = Resolve(currentLevel, areaID);
        if (!area) {
            return;
        }
        complete = area->IsComplete();
        if (label) {
            label->SetText(area->name);
        }
    }
    // Only an area that was unfinished at an earlier enable gets in here: on the first one,
    // complete has just been read from the area itself.
    if (area->IsComplete() && !complete) {
        complete = true;
        if (animator) {
            animator->SetBool("Complete", true);
        }
        if (completeMark) {
            completeMark->SetActive(true);
        }
    }
    // Starts from the image's present amount, so a bar shown again moves on from where it stood.
    if (fill) {
        fill->current = fill->image ? fill->image->fillAmount : 0.0f;
        fill->targetStatic = area->AreaProgress();
        fill->target = nullptr;
        fill->Play();
    }
}

void UIAreaTrip::SetFlag(const char* name, engine::SceneObject* mark) {
    if (animator) {
        animator->SetBool(name, true);
    }
    if (mark) {
        mark->SetActive(true);
    }
}

void UIAreaTrip::OnEnable() {
    if (!area) {
        area = Resolve(currentLevel, areaID);
        if (!area) {
            engine::Log::Error("Area with ID: " + areaID + " Not found.");
            return;
        }
        complete = area->IsComplete();
        if (label) {
            label->SetText(area->name);
        }
        if (complete) {
            SetFlag("Completed", completedMark);
        }
    }
    if (!area->IsComplete()) {
        if (complete) {
            return;
        }
        if (currentArea && currentArea->Value() == area) {
            if (pending_) {
                Invoker::Cancel(pending_);
            }
            // complete stays false in this call, so a real completion later still sets the flag
            // through the last branch.
            pending_ = Invoker::Delayed(Invokable([this] {
                                            pending_.reset();
                                            SetFlag("Complete", completeMark);
                                        }),
                                        CURRENT_AREA_DELAY, 1, UpdateMode::Normal);
        }
        return;
    }
    if (!complete) {
        complete = true;
        SetFlag("Complete", completeMark);
    }
}

void UIAreaTrip::OnDisable() {
    // The item's call must not outlive it on view.
    if (pending_) {
        Invoker::Cancel(pending_);
        pending_.reset();
    }
}

}  // namespace UI
