#pragma once
// The one walk over a canvas's tree that drawing and hit testing share, so that what a
// press hits is what the player sees: nodes in tree order (siblings by their order, then
// as created), without inactive ones, without anything under a transparent node, and
// without nodes a clipping ancestor cuts away, each with its transforms and its clip.
// Hit testing walks the same nodes backwards, the topmost first.
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Affine2D.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

// One node as the walk meets it. The references live until the visit returns.
struct WalkedNode {
    SceneObject& object;
    UINode& node;
    float alpha;                       // the node chain's opacity
    const render::Affine2D& toCanvas;  // node space to canvas points
    const render::Affine2D& toScreen;  // node space to output pixels
    const Rect& clip;                  // output pixels; nothing of the node shows outside it
};

// The overlap of two rectangles (empty, at the nearer edges, when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

class TreeWalk {
public:
    // A node this transparent is skipped with everything below it.
    static constexpr float MIN_ALPHA = 0.001f;

    // Calls `visit(const WalkedNode&)` for each node, in draw order or topmost first; a
    // visit that returns true ends the walk. The root is the canvas's own node, placed by
    // `canvasToScreen`; `clip` is the output area. Returns whether a visit ended it.
    template <class Visit>
    bool DrawOrder(SceneObject& root, const render::Affine2D& canvasToScreen, const Rect& clip,
                   Visit&& visit) {
        return Step<false>(root, render::Affine2D{}, 1.0f, 0, canvasToScreen, clip, visit);
    }
    template <class Visit>
    bool TopmostFirst(SceneObject& root, const render::Affine2D& canvasToScreen, const Rect& clip,
                      Visit&& visit) {
        return Step<true>(root, render::Affine2D{}, 1.0f, 0, canvasToScreen, clip, visit);
    }

    // The active children of `object`, in draw order. There is one list per depth, so a
    // walk keeps the list of each level it is in; a list holds until the next call at its
    // depth. Layout, which also reaches transparent and clipped nodes, uses it directly.
    const std::vector<SceneObject*>& Children(SceneObject& object, int depth);

private:
    template <bool TOPMOST_FIRST, class Visit>
    bool Step(SceneObject& object, const render::Affine2D& parentXf, float alpha, int depth,
              const render::Affine2D& canvasToScreen, const Rect& clip, Visit& visit) {
        UINode* node = object.GetComponent<UINode>();
        if (!node) {
            return false;
        }
        const float a = alpha * node->groupAlpha;
        if (a <= MIN_ALPHA) {
            return false;
        }
        const render::Affine2D xf = depth == 0 ? parentXf : parentXf * node->localTransform();
        const render::Affine2D toScreen = canvasToScreen * xf;
        const Rect bounds = Bounds(toScreen, node->localRect());
        // An empty rectangle overlaps nothing, yet what it holds may show: it is kept.
        const bool outside = !bounds.Overlaps(clip) && bounds.width > 0 && bounds.height > 0;
        const WalkedNode here{object, *node, a, xf, toScreen, clip};
        if (!TOPMOST_FIRST && !outside && visit(here)) {
            return true;
        }
        // Children may reach past an ordinary node, so only a clipping node that is cut
        // away, or cuts everything away, takes its children with it.
        Rect inner = clip;
        bool descend = true;
        if (node->clipChildren) {
            inner = Intersect(clip, bounds);
            descend = !outside && inner.width > 0 && inner.height > 0;
        }
        if (descend) {
            const std::vector<SceneObject*>& children = Children(object, depth);
            const std::size_t n = children.size();
            for (std::size_t i = 0; i < n; ++i) {
                SceneObject& child = *children[TOPMOST_FIRST ? n - 1 - i : i];
                if (Step<TOPMOST_FIRST>(child, xf, a, depth + 1, canvasToScreen, inner, visit)) {
                    return true;
                }
            }
        }
        return TOPMOST_FIRST && !outside && visit(here);
    }

    // A deque, so that filling a deeper level never moves the lists of the levels above.
    std::deque<std::vector<SceneObject*>> levels_;
};

}  // namespace engine::ui
