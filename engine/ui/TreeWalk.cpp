/*
 * Narrows the tree walk's clip at each clipping node.
 */
#include "engine/ui/TreeWalk.h"

#include <algorithm>

namespace engine::ui {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Apart, the difference is negative: spans 0 to 10 and 15 to 20 give -5, raised to 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine::ui
