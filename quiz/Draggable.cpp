/*
 * Moves a label between places and keeps two links in step: the label's current place and the
 * place's label. During a drag only the scene parent changes to the carrier; the label still
 * occupies its old place, so a refused or cancelled drop can return there. Init supplies the
 * canvas, carrier and drop lookup, and must run before a drag can start.
 */
#include "quiz/Draggable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"
#include "quiz/DragDock.h"
#include "quiz/TextTrim.h"
#include "widgets/TransformCurves.h"

namespace Quiz {

void Draggable::Init(engine::ui::Canvas* canvasArea, engine::ui::UINode* carrier,
                     OverDock overDock) {
    canvas = canvasArea;
    transferAra = carrier;
    getOverDock = std::move(overDock);
    MoveInto(initialDragDock);
    GotoToOrigin();
    SetNormal();
}

// Reuses the label for a new question: it stops any glide or drag before going home. The look is
// left alone, so a mark stays until SetNormal.
void Draggable::Configure(const std::string& label, std::int32_t value) {
    if (curveAnimation) {
        curveAnimation->Stop();
    }
    dragging_ = false;
    canDrag = true;
    if (text) {
        text->SetText(TrimWhiteSpace(label));
    }
    Value = value;
    MoveInto(initialDragDock);
    GotoToOrigin();
}

// Does not check whether `dock` is taken; the newcomer simply replaces the label recorded there. A
// label displaced this way still points at the place, so it may clear the link only if the place
// still names it. Otherwise its later move would erase the newcomer.
void Draggable::MoveInto(DragDock* dock) {
    if (currentDragDock && currentDragDock->GetDraggable() == this) {
        currentDragDock->SetDraggable(nullptr);
    }
    currentDragDock = dock;
    if (currentDragDock) {
        currentDragDock->SetDraggable(this);
    }
}

void Draggable::AttachKeepingPosition(engine::SceneObject& parent) {
    auto* node = gameObject().GetComponent<engine::ui::UINode>();
    const engine::Vector3 at = node ? node->worldPosition() : engine::Vector3{};
    gameObject().SetParent(&parent);
    if (node) {
        node->SetWorldPosition(at);
    }
}

void Draggable::GotoToOrigin() {
    if (!currentDragDock) {
        return;
    }
    if (curveAnimation) {
        curveAnimation->Stop();
    }
    AttachKeepingPosition(currentDragDock->gameObject());
    if (auto* node = gameObject().GetComponent<engine::ui::UINode>()) {
        node->SetLocalPosition({0, 0, 0});
    }
}

// Null or the current place means a glide back to the current centre. The label is reparented
// first because the target {0, 0, 0} is local to the new place.
void Draggable::SetAnimationTarget(DragDock* dock) {
    if (dock && dock != currentDragDock) {
        MoveInto(dock);
    }
    if (!currentDragDock) {
        return;
    }
    AttachKeepingPosition(currentDragDock->gameObject());
    if (curveAnimation) {
        curveAnimation->dest = {0, 0, 0};
        curveAnimation->Play();
    } else if (auto* node = gameObject().GetComponent<engine::ui::UINode>()) {
        node->SetLocalPosition({0, 0, 0});
    }
}

void Draggable::SetNormal() {
    if (animator) {
        animator->SetTrigger("Normal");
    }
}

void Draggable::SetWrong() {
    if (animator) {
        animator->SetTrigger("Wrong");
    }
}

void Draggable::SetCanDrag(bool on) {
    canDrag = on;
    if (!on) {
        CancelDrag();
    }
}

void Draggable::CancelDrag() {
    if (dragging_) {
        dragging_ = false;
        GotoToOrigin();
    }
}

void Draggable::OnBeginDrag(const engine::ui::PointerEvent& e) {
    if (!canDrag || !transferAra) {
        return;
    }
    // One label rides the carrier at a time: a gesture the engine lost (a second
    // press, a release outside the window) must not leave another one on it.
    for (const auto& child : transferAra->gameObject().children()) {
        auto* other = child->GetComponent<Draggable>();
        if (other && other != this) {
            other->CancelDrag();
        }
    }
    if (curveAnimation) {
        curveAnimation->Stop();
    }
    // The carrier must reach the pointer before the label is attached. With the pointer at (100,
    // 700) and the label at (140, 720), the label then keeps its offset of (40, 20) instead of
    // being shifted along with the carrier.
    OnDrag(e);
    AttachKeepingPosition(transferAra->gameObject());
    // Drawn over every place while it moves.
    transferAra->SetAsLastSibling();
    dragging_ = true;
}

void Draggable::OnDrag(const engine::ui::PointerEvent& e) {
    if (!canDrag || !transferAra) {
        return;
    }
    const engine::ui::Canvas* area = canvas ? canvas : e.canvas;
    if (!area) {
        return;
    }
    const engine::Vector2 p = area->ScreenToCanvas(e.position);
    transferAra->SetWorldPosition({p.x, p.y, 0});
}

void Draggable::OnEndDrag(const engine::ui::PointerEvent& e) {
    if (!dragging_) {
        return;
    }
    dragging_ = false;
    if (canDrag) {
        DragDock* dock = getOverDock ? getOverDock(e) : nullptr;
        // An occupied place refuses the drop, so labels never swap by dragging.
        if (dock && dock != currentDragDock && !dock->GetDraggable()) {
            MoveInto(dock);
        }
    }
    GotoToOrigin();
}

void Draggable::Update() {
    // The engine ended the gesture without a drop (a second press started a new one).
    if (dragging_ && !engine::ui::EventSystem::dragging()) {
        CancelDrag();
    }
}

void Draggable::OnDisable() {
    // Not moved here: the hierarchy is being switched off. The next Configure puts it home.
    dragging_ = false;
}

}  // namespace Quiz
