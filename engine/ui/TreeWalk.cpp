#include "engine/ui/TreeWalk.h"

#include <algorithm>

#include "engine/render/StableSort.h"

namespace engine::ui {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

const std::vector<SceneObject*>& TreeWalk::Children(SceneObject& object, int depth) {
    const auto d = static_cast<std::size_t>(depth);
    if (d >= levels_.size()) {
        levels_.resize(d + 8);
    }
    std::vector<SceneObject*>& list = levels_[d];
    list.clear();
    bool reordered = false;
    for (const auto& child : object.children()) {
        if (!child->activeSelf() || child->destroyed()) {
            continue;
        }
        list.push_back(child.get());
        if (const UINode* n = child->GetComponent<UINode>(); n && n->siblingOrder() != 0) {
            reordered = true;
        }
    }
    // Most siblings keep their creation order; sorting is paid only where one was moved.
    if (reordered) {
        render::StableSortSmall(list.begin(), list.end(), [](SceneObject* a, SceneObject* b) {
            const UINode* na = a->GetComponent<UINode>();
            const UINode* nb = b->GetComponent<UINode>();
            return (na ? na->siblingOrder() : 0) < (nb ? nb->siblingOrder() : 0);
        });
    }
    return list;
}

}  // namespace engine::ui
