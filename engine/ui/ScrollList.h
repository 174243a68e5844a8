#pragma once
// A vertical scroll list: a viewport node that clips, and a content node inside it that
// is dragged up and down, glides on after a flick and stops at the ends. The position
// is normalised: 1 at the top, 0 at the bottom. VerticalLayout stacks a node's active
// children from the top and can fit the node's height to them.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class UINode;

class ScrollList : public Component, public PointerHandler {
public:
    UINode* content = nullptr;
    bool inertia = true;
    // Share of the speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    UIEvent<float> onValueChanged;

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    void ScrollToTop() { SetVerticalNormalizedPosition(1); }
    // Content offset in points: 0 at the top, larger further down.
    float offset() const;
    float maxOffset() const;
    float velocity() const { return velocity_; }

    bool HandlesDrag() const override { return true; }
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    // One wheel line moves this many points.
    float wheelStep = 48;
    void OnScroll(const PointerEvent& e, float lines) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void SetOffset(float offset);
    UINode* viewport() const;
    bool dragging_ = false;
    float velocity_ = 0;  // points a second, positive scrolls down the list
    float dragStartOffset_ = 0;
    Vector2 dragStart_;
    float lastDragOffset_ = 0;
    float frameDrag_ = 0;
};

class VerticalLayout : public Component, public LayoutController {
public:
    float spacing = 16;
    float paddingTop = 0, paddingBottom = 0, paddingLeft = 0, paddingRight = 0;
    // Children span the width (less padding); their own heights are kept.
    bool stretchWidth = true;
    // The node's height becomes the children's total.
    bool fitHeight = true;
    void ApplyLayout(UINode& node, float scale) override;
};

}  // namespace engine::ui
