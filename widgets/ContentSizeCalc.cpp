/*
 * Calculate walks the active subtree once, collecting the node with the largest x and a count of
 * nodes, then derives the strip's width from that node and its pivot from the count's parity. An
 * inactive strip, or one with no active node below it, is left untouched.
 */
#include "widgets/ContentSizeCalc.h"

#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/ui/UINode.h"

namespace UI {

namespace {

struct Farthest {
    const engine::ui::UINode* node = nullptr;
    float x = std::numeric_limits<float>::lowest();
    int count = 0;  // active nodes walked, this one included
};

// Hierarchy order, depth first; an inactive object hides its whole subtree.
void Walk(const engine::SceneObject& object, Farthest& found) {
    for (const auto& child : object.children()) {
        if (!child->activeSelf() || child->destroyed()) {
            continue;
        }
        if (const auto* node = child->GetComponent<engine::ui::UINode>()) {
            ++found.count;
            // Strictly greater, so among nodes with equal x the first one walked is kept.
            if (node->anchoredPosition.x > found.x) {
                found.x = node->anchoredPosition.x;
                found.node = node;
            }
        }
        Walk(*child, found);
    }
}

}  // namespace

void ContentSizeCalc::Calculate() {
    auto* self = gameObject().GetComponent<engine::ui::UINode>();
    if (!self || !gameObject().activeInHierarchy()) {
        return;
    }
    Farthest found;
    found.count = 1;
    Walk(gameObject(), found);
    if (!found.node) {
        return;
    }
    // A farthest node at x 300 with width 100 gives 300 + 150 = 450.
    const float width = found.node->anchoredPosition.x + 1.5f * found.node->size().x;
    self->SetSize({width, self->size().y});
    if (parent) {
        float pivotX = 0;
        if (width < parent->size().x) {
            // The count starts at 1 for the strip itself, so two active nodes below it make 3,
            // which is odd.
            pivotX = found.count % 2 == 1 ? PIVOT_ODD : PIVOT_EVEN;
        }
        self->pivot.x = pivotX;
    }
    const engine::Vector3 at = self->worldPosition();
    self->SetWorldPosition({0, at.y, 0});
}

}  // namespace UI
