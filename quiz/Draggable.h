#pragma once
// A concept label the player drags onto a place. While dragged it rides on a shared
// carrier that follows the pointer; dropped on a free place it moves in, dropped
// anywhere else it goes back to the place it came from.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Pointer.h"
#include "quiz/QuizViews.h"

namespace engine::ui {
class Canvas;
class UINode;
}  // namespace engine::ui
namespace UI {
class PositionCA;
}

namespace Quiz {

class DragDock;

// The label's look: the triggers "Normal" and "Wrong".
class TriggerView {
public:
    virtual ~TriggerView() = default;
    virtual void SetTrigger(const std::string& trigger) = 0;
};

class Draggable : public engine::Component, public engine::ui::PointerHandler {
public:
    using OverDock = std::function<DragDock*(const engine::ui::PointerEvent&)>;

    TextView* text = nullptr;
    TriggerView* animator = nullptr;
    // Glides the label from where it is to its place's centre.
    UI::PositionCA* curveAnimation = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::UINode* transferAra = nullptr;
    DragDock* initialDragDock = nullptr;
    DragDock* currentDragDock = nullptr;
    std::int32_t Value = 0;
    OverDock getOverDock;
    bool canDrag = true;

    void Init(engine::ui::Canvas* canvasArea, engine::ui::UINode* carrier, OverDock overDock);
    void Configure(const std::string& label, std::int32_t value);
    void GotoToOrigin();
    void SetAnimationTarget(DragDock* dock);
    void SetNormal();
    void SetWrong();
    // Switching dragging off in the middle of a drag puts the label back where it came from.
    void SetCanDrag(bool on);

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const engine::ui::PointerEvent& e) override;
    void OnDrag(const engine::ui::PointerEvent& e) override;
    void OnEndDrag(const engine::ui::PointerEvent& e) override;

    bool dragging() const { return dragging_; }
    // Puts a label that is being dragged back where it came from.
    void CancelDrag();

protected:
    void Update() override;
    void OnDisable() override;

private:
    void MoveInto(DragDock* dock);
    void AttachKeepingPosition(engine::SceneObject& parent);

    bool dragging_ = false;
};

}  // namespace Quiz
