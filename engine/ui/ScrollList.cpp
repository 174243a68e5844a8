/*
 * Keeps the scroll position in one value, the content node's negated anchored y, and moves it
 * through SetOffset, which clamps it and tells listeners. Drag events place the content directly
 * and add up their movement in frameDrag_; LateUpdate turns that into a speed and glides with it
 * once the drag ends. The vertical layout stacks children with a running y; on a content node, its
 * fitted height decides how far the list can scroll.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

UINode* ScrollList::viewport() const {
    return gameObject().GetComponent<UINode>();
}

void ScrollList::Awake() {
    if (UINode* v = viewport()) {
        v->clipChildren = true;
    }
}

float ScrollList::offset() const {
    return content ? content->anchoredPosition.y * -1.0f : 0.0f;
}

float ScrollList::maxOffset() const {
    const UINode* v = viewport();
    if (!content || !v) {
        return 0;
    }
    // Content shorter than the viewport gives 0, so it cannot move; 1000 points of content in a
    // 600-point viewport scroll by up to 400.
    return std::max(0.0f, content->size().y - v->size().y);
}

void ScrollList::SetOffset(float value) {
    if (!content) {
        return;
    }
    const float clamped = std::clamp(value, 0.0f, maxOffset());
    if (clamped == offset()) {
        return;
    }
    // Content is anchored to the viewport's top with its pivot at its top.
    content->anchorMin = {0, 0};
    content->anchorMax = {1, 0};
    content->pivot = {0.5f, 0};
    content->anchoredPosition = {content->anchoredPosition.x, -clamped};
    onValueChanged.Invoke(verticalNormalizedPosition());
}

float ScrollList::verticalNormalizedPosition() const {
    const float m = maxOffset();
    return m <= 0 ? 1.0f : 1.0f - offset() / m;
}

void ScrollList::SetVerticalNormalizedPosition(float value) {
    velocity_ = 0;
    SetOffset((1.0f - std::clamp(value, 0.0f, 1.0f)) * maxOffset());
}

void ScrollList::OnBeginDrag(const PointerEvent& e) {
    dragging_ = true;
    velocity_ = 0;
    dragStartOffset_ = offset();
    lastDragOffset_ = dragStartOffset_;
    dragStart_ = e.pressPosition;
    frameDrag_ = 0;
}

void ScrollList::OnDrag(const PointerEvent& e) {
    if (!dragging_ || !e.canvas) {
        return;
    }
    const float scale = e.canvas->scale() > 0 ? e.canvas->scale() : 1.0f;
    const float moved = (e.position.y - dragStart_.y) / scale;
    // Worked out from the drag's start, so a finger that went past an end must come back that far
    // before the list moves. At scale 2, 100 pixels upward add 50 points.
    SetOffset(dragStartOffset_ - moved);
    // Taken after clamping, so pushing against an end builds up no speed.
    frameDrag_ += offset() - lastDragOffset_;
    lastDragOffset_ = offset();
}

void ScrollList::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollList::OnScroll(const PointerEvent&, float lines) {
    velocity_ = 0;
    SetOffset(offset() - lines * wheelStep);
}

void ScrollList::LateUpdate() {
    const float dt = world().clock().unscaledDeltaTime();
    if (dt <= 0) {
        return;
    }
    if (dragging_) {
        // Follow the finger's speed, smoothed, so a flick carries on after release.
        const float v = frameDrag_ / dt;
        // A finger held still halves the speed each frame, so a pause before release weakens the
        // glide.
        velocity_ = velocity_ * 0.5f + v * 0.5f;
        frameDrag_ = 0;
        return;
    }
    if (!inertia || std::fabs(velocity_) < 1.0f) {
        velocity_ = 0;
        return;
    }
    const float before = offset();
    SetOffset(before + velocity_ * dt);
    // Raising the rate to dt slows the glide equally at any frame rate.
    velocity_ *= std::pow(decelerationRate, dt);
    if (offset() == before) {
        velocity_ = 0;  // reached an end
    }
}

void VerticalLayout::ApplyLayout(UINode& node, float) {
    float y = paddingTop;
    bool first = true;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf() || child->destroyed()) {
            continue;
        }
        UINode* n = child->GetComponent<UINode>();
        if (!n) {
            continue;
        }
        if (!first) {
            y += spacing;
        }
        first = false;
        // Read before the anchors change, because size() depends on them.
        const float h = n->size().y;
        n->anchorMin = {0, 0};
        n->anchorMax = stretchWidth ? Vector2{1, 0} : Vector2{0, 0};
        n->pivot = {0.5f, 0.5f};
        if (stretchWidth) {
            n->sizeDelta = {-(paddingLeft + paddingRight), h};
            n->anchoredPosition = {(paddingLeft - paddingRight) * 0.5f, y + h * 0.5f};
        } else {
            n->anchoredPosition = {paddingLeft + n->sizeDelta.x * 0.5f, y + h * 0.5f};
        }
        // With paddingTop 10, spacing 16 and heights 40 and 60, the second child starts at 66 and
        // y ends at 126.
        y += h;
    }
    if (fitHeight) {
        node.SetSize({node.size().x, y + paddingBottom});
    }
}

}  // namespace engine::ui
