#pragma once
// The one walk over a canvas's tree that drawing and hit testing share, so that what a
// press hits is what the player sees: nodes in tree order (siblings by their order, then
// as created), without inactive ones, without anything under a transparent node, and
// without nodes a clipping ancestor cuts away, each with its transforms and its clip.
// Hit testing walks the same nodes backwards, the topmost first.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Affine2D.h"
#include "engine/render/StableSort.h"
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
        UINode* node = root.GetComponent<UINode>();
        return node &&
               Step<false>(root, *node, render::Affine2D{}, 1.0f, 0, canvasToScreen, clip, visit);
    }
    template <class Visit>
    bool TopmostFirst(SceneObject& root, const render::Affine2D& canvasToScreen, const Rect& clip,
                      Visit&& visit) {
        UINode* node = root.GetComponent<UINode>();
        return node &&
               Step<true>(root, *node, render::Affine2D{}, 1.0f, 0, canvasToScreen, clip, visit);
    }

    // Calls `fn(SceneObject&, UINode&)` for each active child node of `object` at `depth`,
    // in draw order; `fn` may go on down the tree. Layout, which also reaches transparent
    // and clipped nodes, walks this way.
    template <class Fn>
    void ForEachChild(SceneObject& object, int depth, Fn&& fn) {
        const std::size_t n = Fill(object, depth);
        const auto d = static_cast<std::size_t>(depth);
        for (std::size_t i = 0; i < n; ++i) {
            const Child child = levels_[d][i];
            fn(*child.object, *child.node);
        }
    }

private:
    // A child object and its node, found once when the children are listed.
    struct Child {
        SceneObject* object;
        UINode* node;
    };

    template <bool TOPMOST_FIRST, class Visit>
    bool Step(SceneObject& object, UINode& node, const render::Affine2D& parentXf, float alpha,
              int depth, const render::Affine2D& canvasToScreen, const Rect& clip, Visit& visit) {
        const float a = alpha * node.groupAlpha;
        if (a <= MIN_ALPHA) {
            return false;
        }
        const render::Affine2D xf = depth == 0 ? parentXf : parentXf * node.localTransform();
        const render::Affine2D toScreen = canvasToScreen * xf;
        const Rect bounds = Bounds(toScreen, node.localRect());
        // An empty rectangle overlaps nothing, yet what it holds may show: it is kept.
        const bool outside = !bounds.Overlaps(clip) && bounds.width > 0 && bounds.height > 0;
        const WalkedNode here{object, node, a, xf, toScreen, clip};
        if (!TOPMOST_FIRST && !outside && visit(here)) {
            return true;
        }
        // Children may reach past an ordinary node, so only a clipping node that is cut
        // away, or cuts everything away, takes its children with it.
        Rect inner = clip;
        bool descend = true;
        if (node.clipChildren) {
            inner = Intersect(clip, bounds);
            descend = !outside && inner.width > 0 && inner.height > 0;
        }
        if (descend) {
            const std::size_t n = Fill(object, depth);
            const auto d = static_cast<std::size_t>(depth);
            for (std::size_t i = 0; i < n; ++i) {
                const Child child = levels_[d][TOPMOST_FIRST ? n - 1 - i : i];
                if (Step<TOPMOST_FIRST>(*child.object, *child.node, xf, a, depth + 1,
                                        canvasToScreen, inner, visit)) {
                    return true;
                }
            }
        }
        return TOPMOST_FIRST && !outside && visit(here);
    }

    // Lists the active children of `object` that are nodes, at `depth`, in draw order, and
    // counts them (an object without a node holds nothing the walks reach).
    // There is one list per depth, so a walk keeps the list of each level it is in; a
    // deeper level may grow the list of lists, so a list is indexed afresh each time.
    // Here rather than in a source file, so the walks inline it: it runs once a node.
    std::size_t Fill(SceneObject& object, int depth) {
        const auto d = static_cast<std::size_t>(depth);
        if (d >= levels_.size()) {
            levels_.resize(d + 8);
        }
        std::vector<Child>& list = levels_[d];
        list.clear();
        bool reordered = false;
        for (const auto& child : object.children()) {
            if (!child->activeSelf() || child->destroyed()) {
                continue;
            }
            if (UINode* n = child->GetComponent<UINode>()) {
                list.push_back({child.get(), n});
                reordered = reordered || n->siblingOrder() != 0;
            }
        }
        // Most siblings keep their creation order; sorting is paid only where one moved.
        if (reordered) {
            render::StableSortSmall(list.begin(), list.end(), [](const Child& a, const Child& b) {
                return a.node->siblingOrder() < b.node->siblingOrder();
            });
        }
        return list.size();
    }

    std::vector<std::vector<Child>> levels_;
};

}  // namespace engine::ui
