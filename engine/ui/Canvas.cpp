/*
 * Lays out, draws and hit-tests one UI tree per canvas. RenderAll draws the cameras, then takes
 * each enabled canvas through SetScreenSize, Layout and Draw; the order matters because layout and
 * drawing both read scale_. Three recursive walks go over the same tree, and Ordered gives them
 * the same child order, so the node drawn last is also the one a press finds. The walks share the
 * lists in scratch_, so one walk of a canvas must end before another starts.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/StableSort.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {

// Holds plain pointers that OnEnable adds and OnDisable removes; the list owns no canvas. Being a
// local static, it exists by the first call, whatever the order of static initialisation.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}

// Rectangles that do not meet give size zero, never a negative one: spans 0 to 10 and 20 to 30
// give x 20, width 0. DrawWalk relies on this to spot an empty clip.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// What one Draw shares across its whole walk. The clip is in output pixels and is narrowed and
// restored in place, so each DrawWalk call must leave it as it found it.
struct Canvas::WalkState {
    render::Graphics& graphics;
    render::Affine2D toScreen;
    Rect clip;
    InputField* focus;
};

// The root is pinned to the origin at the reference size, so canvas points start at its corner.
// Walks stop at an object with no UINode, hence one is added if absent.
void Canvas::Awake() {
    UINode* found = gameObject().GetComponent<UINode>();
    UINode& root = found ? *found : gameObject().AddComponent<UINode>();
    root.anchorMin = root.anchorMax = {0, 0};
    root.pivot = {0, 0};
    root.anchoredPosition = {0, 0};
    root.sizeDelta = referenceSize;
    scratch_.resize(32);
}

void Canvas::OnEnable() {
    Registry().push_back(this);
}
void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

// Canvases with equal sortOrder stay in the order they were enabled. The sort works on a copy, so
// the registry keeps that order for later calls.
const std::vector<Canvas*>& Canvas::All() {
    static std::vector<Canvas*> sorted;
    sorted.assign(Registry().begin(), Registry().end());
    render::StableSortSmall(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder < b->sortOrder;
    });
    return sorted;
}

// The smaller ratio wins, so the whole canvas fits. An output of 1280 × 720 gives min(1.78,
// 0.5625) = 0.5625, a canvas 405 pixels wide and an x offset of floor(437.5) = 437. Sizes below 1
// count as 1, which keeps the scale above zero for the division in ScreenToCanvas.
void Canvas::SetScreenSize(int width, int height) {
    const float w = static_cast<float>(std::max(width, 1)),
                h = static_cast<float>(std::max(height, 1));
    scale_ = std::min(w / referenceSize.x, h / referenceSize.y);
    offset_ = {std::floor((w - referenceSize.x * scale_) * 0.5f),
               std::floor((h - referenceSize.y * scale_) * 0.5f)};
    if (UINode* root = gameObject().GetComponent<UINode>()) {
        root->sizeDelta = referenceSize;
    }
}

Vector2 Canvas::ScreenToCanvas(Vector2 s) const {
    return {(s.x - offset_.x) / scale_, (s.y - offset_.y) / scale_};
}
Vector2 Canvas::CanvasToScreen(Vector2 p) const {
    return {offset_.x + p.x * scale_, offset_.y + p.y * scale_};
}
Rect Canvas::screenArea() const {
    return {offset_.x, offset_.y, referenceSize.x * scale_, referenceSize.y * scale_};
}

// Fills scratch_[depth] with the active children in drawing order. Keeping the lists between
// frames reuses their memory.
void Canvas::Ordered(SceneObject& object, int depth) {
    if (static_cast<std::size_t>(depth) >= scratch_.size()) {
        scratch_.resize(static_cast<std::size_t>(depth) + 8);
    }
    auto& list = scratch_[static_cast<std::size_t>(depth)];
    list.clear();
    bool reordered = false;
    for (const auto& child : object.children()) {
        if (!child->activeSelf() || child->destroyed()) {
            continue;
        }
        list.push_back(child.get());
        // Sorting is skipped while all orders are 0. With orders 0, -1, 0 the second child comes
        // first and the other two keep their places.
        if (const UINode* n = child->GetComponent<UINode>(); n && n->siblingOrder() != 0) {
            reordered = true;
        }
    }
    if (reordered) {
        render::StableSortSmall(list.begin(), list.end(), [](SceneObject* a, SceneObject* b) {
            const UINode* na = a->GetComponent<UINode>();
            const UINode* nb = b->GetComponent<UINode>();
            return (na ? na->siblingOrder() : 0) < (nb ? nb->siblingOrder() : 0);
        });
    }
}

// Controllers run before the children are visited, so a child is laid out after its parent has
// been sized. A child without a UINode ends the walk there, along with everything below it.
void Canvas::LayoutWalk(SceneObject& object, int depth) {
    UINode* node = object.GetComponent<UINode>();
    if (!node) {
        return;
    }
    for (const auto& c : object.components()) {
        if (c->destroyed() || !c->enabled()) {
            continue;
        }
        if (auto* lc = dynamic_cast<LayoutController*>(c.get())) {
            lc->ApplyLayout(*node, scale_);
        }
    }
    // `Ordered` fills one list per depth; children use deeper lists only. The outer
    // vector may grow during the walk, so the list is indexed afresh each time.
    Ordered(object, depth);
    const auto d = static_cast<std::size_t>(depth);
    for (std::size_t i = 0; i < scratch_[d].size(); ++i) {
        LayoutWalk(*scratch_[d][i], depth + 1);
    }
}

void Canvas::Layout() {
    // Twice: a list that fits its children sees their sizes of this frame.
    LayoutWalk(gameObject(), 0);
    LayoutWalk(gameObject(), 0);
}

void Canvas::DrawWalk(SceneObject& object, const render::Affine2D& parentXf, float alpha, int depth,
                      WalkState& state) {
    UINode* node = object.GetComponent<UINode>();
    if (!node) {
        return;
    }
    // Alpha multiplies down the tree: a group at 0.5 inside another at 0.5 draws at 0.25. A group
    // that is practically invisible drops its whole subtree, here and in HitWalk.
    const float a = alpha * node->groupAlpha;
    if (a <= 0.001f) {
        return;
    }
    // The root's own transform is left out, since state.toScreen already places the canvas. xf
    // maps to canvas points, toScreen to pixels.
    const render::Affine2D xf = depth == 0 ? parentXf : parentXf * node->localTransform();
    const render::Affine2D toScreen = state.toScreen * xf;
    const Rect bounds = Bounds(toScreen, node->localRect());
    // Only a node with a real area can be culled; one of zero width or height still gets its Draw
    // calls.
    const bool outside = !bounds.Overlaps(state.clip) && bounds.width > 0 && bounds.height > 0;
    if (!outside) {
        UIDrawContext ctx{state.graphics, state.graphics.batch(), toScreen, scale_, a};
        for (const auto& c : object.components()) {
            if (c->destroyed() || !c->enabled()) {
                continue;
            }
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                g->Draw(ctx, *node);
            }
        }
        ++drawnNodes_;
    }
    if (state.focus && state.focus->textLabel && &state.focus->textLabel->gameObject() == &object &&
        state.focus->caretVisible()) {
        // The caret: a bar after the text, in the field's accent colour.
        const Label* label = state.focus->textLabel;
        const Rect r = node->localRect();
        // With r.x 0, width 200 and text 80 wide, the caret starts at 82, or at 142 when centred.
        float x = r.x + std::min(label->textSize().x, r.width) + 2;
        if (label->align == render::TextAlign::Center) {
            x = r.x + (r.width + label->textSize().x) * 0.5f + 2;
        }
        const float h = label->usedFontSize() * 1.2f;
        const float y = r.y + (r.height - h) * 0.5f;
        // The corners go through toScreen, so the bar scales and turns with the label.
        const Vector2 corners[4] = {toScreen.Apply({x, y}), toScreen.Apply({x + 3, y}),
                                    toScreen.Apply({x + 3, y + h}), toScreen.Apply({x, y + h})};
        Color cc = state.focus->caretColor;
        cc.a *= a;
        state.graphics.batch().Quad(state.graphics.White(), corners, Rect{0, 0, 1, 1}, cc);
    }
    // The node's own graphics are already drawn, so the narrower clip applies to its children
    // alone. It uses the bounding box, even for a rotated node.
    const Rect savedClip = state.clip;
    if (node->clipChildren) {
        state.clip = Intersect(state.clip, bounds);
        state.graphics.batch().SetClip(&state.clip);
        // Nothing below can show through an empty clip. The parent's clip must be put back before
        // leaving, or the next siblings would vanish too.
        if (state.clip.width <= 0 || state.clip.height <= 0) {
            state.clip = savedClip;
            state.graphics.batch().SetClip(&state.clip);
            return;
        }
    }
    // A node out of view that does not clip is still descended into, because children may reach
    // beyond its rectangle.
    if (!(outside && node->clipChildren)) {
        Ordered(object, depth);
        const auto d = static_cast<std::size_t>(depth);
        for (std::size_t i = 0; i < scratch_[d].size(); ++i) {
            DrawWalk(*scratch_[d][i], xf, a, depth + 1, state);
        }
    }
    if (node->clipChildren) {
        state.clip = savedClip;
        state.graphics.batch().SetClip(&state.clip);
    }
}

void Canvas::Draw(render::Graphics& graphics) {
    drawnNodes_ = 0;
    // Scales first and then shifts, which gives the same mapping as CanvasToScreen. Starting from
    // screenArea keeps nodes off the bars at the sides.
    WalkState state{
        graphics,
        render::Affine2D::Translate(offset_.x, offset_.y) * render::Affine2D::Scale(scale_, scale_),
        screenArea(), EventSystem::focus()};
    graphics.batch().SetClip(&state.clip);
    DrawWalk(gameObject(), render::Affine2D{}, 1.0f, 0, state);
    // The clip belongs to a local, so its pointer is withdrawn before this function returns.
    graphics.batch().SetClip(nullptr);
    graphics.batch().Flush();
}

// Works in canvas points, not pixels. It follows the drawing order to the end without stopping
// early, since a later node may cover the hit found so far. A null clip means no limit yet.
void Canvas::HitWalk(SceneObject& object, const render::Affine2D& parentXf, float alpha, int depth,
                     const Rect* clip, Vector2 point, UINode*& hit) {
    UINode* node = object.GetComponent<UINode>();
    if (!node) {
        return;
    }
    const float a = alpha * node->groupAlpha;
    if (a <= 0.001f) {
        return;
    }
    const render::Affine2D xf = depth == 0 ? parentXf : parentXf * node->localTransform();
    const Rect r = node->localRect();
    const bool inClip = !clip || clip->Contains(point);
    // The point is taken into the node's own space, so a rotated node is tested by its true shape.
    // A node scaled to zero has no inverse and cannot be hit.
    if (inClip && xf.Invertible() && r.Contains(xf.Inverse().Apply(point))) {
        for (const auto& c : object.components()) {
            if (c->destroyed() || !c->enabled()) {
                continue;
            }
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget) {
                hit = node;  // later (drawn on top) wins
                break;
            }
        }
    }
    // Each call keeps its own clip on the stack for its children, so nothing needs restoring
    // afterwards.
    Rect ownClip;
    const Rect* childClip = clip;
    if (node->clipChildren) {
        const Rect b = Bounds(xf, r);
        ownClip = clip ? Intersect(*clip, b) : b;
        childClip = &ownClip;
    }
    Ordered(object, depth);
    const auto d = static_cast<std::size_t>(depth);
    for (std::size_t i = 0; i < scratch_[d].size(); ++i) {
        HitWalk(*scratch_[d][i], xf, a, depth + 1, childClip, point, hit);
    }
}

// Uses the scale and offset from the last SetScreenSize. A point on the bars lies outside the
// reference area and finds nothing.
UINode* Canvas::HitTest(Vector2 screen) {
    if (!gameObject().activeInHierarchy()) {
        return nullptr;
    }
    UINode* hit = nullptr;
    const Vector2 p = ScreenToCanvas(screen);
    const Rect area{0, 0, referenceSize.x, referenceSize.y};
    if (!area.Contains(p)) {
        return nullptr;
    }
    HitWalk(gameObject(), render::Affine2D{}, 1.0f, 0, nullptr, p, hit);
    return hit;
}

void Canvas::RenderAll(render::Graphics& graphics, Color letterbox) {
    render::Renderer& r = graphics.renderer();
    graphics.RenderCameras(letterbox);
    const auto& canvases = All();
    // Goes by index because a call to All() during layout or drawing would refill this same list
    // and invalidate iterators.
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        c->SetScreenSize(r.width(), r.height());
        c->Layout();
        c->Draw(graphics);
    }
}

}  // namespace engine::ui
