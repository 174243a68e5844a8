/*
 * Turns anchors, pivot and offsets into rectangles and transforms by asking the parent node, and
 * so on up to the canvas, whose reference size is the outermost rectangle. Sizes come first, then
 * the pivot's place in the parent, then the transform to canvas space, which the canvas maps to
 * the screen. No result is cached, so a changed field shows in the next query, at the cost of a
 * walk up the tree. The position, rotation and size setters run the same sums backwards and store
 * the outcome in the layout fields.
 */
#include "engine/ui/UINode.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
// Shared by all nodes and raised by both sibling setters, so a later call goes beyond earlier ones
// at its end: last, first, last give 1, -2, 3. A node never reordered stays at 0, between the two
// groups.
std::int64_t g_order = 0;
}

UINode::~UINode() {
    // Pointer events carry a plain pointer to the pressed node, so the event system is told before
    // this one goes.
    EventSystem::Forget(this);
}

UINode& UINode::Place(float x, float y, float width, float height) {
    anchorMin = anchorMax = {0, 0};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {x + width * 0.5f, y + height * 0.5f};
    sizeDelta = {width, height};
    return *this;
}

UINode& UINode::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Uneven margins move the centre by half their difference. In a parent 200 high, top 30 and
    // bottom 10 give a height of 160 centred at 110, which spans 30 to 190.
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
    sizeDelta = {-(left + right), -(top + bottom)};
    return *this;
}

UINode& UINode::TopBand(float top, float height, float left, float right) {
    anchorMin = {0, 0};
    anchorMax = {1, 0};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {(left - right) * 0.5f, top + height * 0.5f};
    sizeDelta = {-(left + right), height};
    return *this;
}

UINode* UINode::parentNode() const {
    // Looks at the direct parent only. An object without a node in between ends the chain, and the
    // node is then laid out against the canvas size.
    const SceneObject* p = gameObject().parent();
    return p ? p->GetComponent<UINode>() : nullptr;
}

Canvas* UINode::canvas() const {
    for (const SceneObject* o = &gameObject(); o; o = o->parent()) {
        if (auto* c = o->GetComponent<Canvas>()) {
            return c;
        }
    }
    return nullptr;
}

Rect UINode::parentRect() const {
    if (const UINode* p = parentNode()) {
        return p->localRect();
    }
    const Canvas* c = canvas();
    const Vector2 ref = c ? c->referenceSize : Vector2{720, 1280};
    return {0, 0, ref.x, ref.y};
}

Vector2 UINode::size() const {
    // With both anchors at one point the parent has no say in the size, so the walk up is skipped.
    if (anchorMin == anchorMax) {
        return sizeDelta;
    }
    const Rect pr = parentRect();
    return {(anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y};
}

void UINode::SetSize(Vector2 s) {
    if (anchorMin == anchorMax) {
        sizeDelta = s;
        return;
    }
    // The inverse of size(), for the parent's present size. A width of 300 across a full 400-point
    // span stores -100; if the parent later grows to 500, the node becomes 400 wide.
    const Rect pr = parentRect();
    sizeDelta = {s.x - (anchorMax.x - anchorMin.x) * pr.width,
                 s.y - (anchorMax.y - anchorMin.y) * pr.height};
}

Rect UINode::localRect() const {
    const Vector2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector2 UINode::PivotInParent() const {
    const Rect pr = parentRect();
    // The parent's rectangle is relative to its own pivot, so its left edge is -200 for a centred
    // parent 400 wide. The reference point lies between the anchors at the pivot's fraction: for
    // anchors 0 and 1 and pivot 0.5 that is 0, the parent's centre.
    const float ax0 = pr.x + anchorMin.x * pr.width, ax1 = pr.x + anchorMax.x * pr.width;
    const float ay0 = pr.y + anchorMin.y * pr.height, ay1 = pr.y + anchorMax.y * pr.height;
    return {ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x,
            ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};
}

render::Affine2D UINode::localTransform() const {
    const Vector2 p = PivotInParent();
    // The rightmost factor acts first: a point is scaled, then rotated, then moved. Node space has
    // the pivot at its origin, so the first two leave the pivot in place.
    render::Affine2D t = render::Affine2D::Translate(p.x, p.y);
    if (rotation != 0) {
        t = t * render::Affine2D::Rotate(rotation);
    }
    if (scale.x != 1 || scale.y != 1) {
        t = t * render::Affine2D::Scale(scale.x, scale.y);
    }
    return t;
}

render::Affine2D UINode::canvasTransform() const {
    const UINode* p = parentNode();
    return p ? p->canvasTransform() * localTransform() : localTransform();
}

Rect Bounds(const render::Affine2D& xf, const Rect& r) {
    // Rotation can make any corner the outermost, so all four are mapped; a 100 by 40 rectangle
    // turned by 90 degrees has bounds of 40 by 100.
    const Vector2 c[4] = {xf.Apply({r.x, r.y}), xf.Apply({r.xMax(), r.y}),
                          xf.Apply({r.xMax(), r.yMax()}), xf.Apply({r.x, r.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y),
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect UINode::canvasRect() const {
    return Bounds(canvasTransform(), localRect());
}

Rect UINode::screenRect() const {
    const Rect r = canvasRect();
    const Canvas* c = canvas();
    if (!c) {
        return r;
    }
    const Vector2 a = c->CanvasToScreen({r.x, r.y}), b = c->CanvasToScreen({r.xMax(), r.yMax()});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

Vector2 UINode::screenCenter() const {
    const Canvas* c = canvas();
    // The rectangle's centre, which differs from the pivot unless the pivot is 0.5, 0.5.
    const Vector2 p = canvasTransform().Apply(localRect().center());
    return c ? c->CanvasToScreen(p) : p;
}

bool UINode::ScreenToLocal(Vector2 screen, Vector2& local) const {
    const Canvas* c = canvas();
    const Vector2 p = c ? c->ScreenToCanvas(screen) : screen;
    const render::Affine2D xf = canvasTransform();
    // A node scaled to zero cannot be mapped back; `local` is left unset and the point counts as
    // outside.
    if (!xf.Invertible()) {
        return false;
    }
    local = xf.Inverse().Apply(p);
    return true;
}

bool UINode::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    // Tested in node space, so a rotated node is hit by its real shape, not its bounds.
    return ScreenToLocal(screen, local) && localRect().Contains(local);
}

float UINode::effectiveAlpha() const {
    float a = 1;
    // Walks scene objects rather than parent nodes, so an object without a node does not cut off
    // the fades above it. Two groups at 0.5 give 0.25.
    for (const SceneObject* o = &gameObject(); o; o = o->parent()) {
        if (const auto* n = o->GetComponent<UINode>()) {
            a *= n->groupAlpha;
        }
    }
    return a;
}

bool UINode::visible() const {
    return gameObject().activeInHierarchy() && !gameObject().destroyed() &&
           effectiveAlpha() > 0.001f;
}

bool UINode::onScreen() const {
    const Rect r = canvasRect();
    const Canvas* c = canvas();
    const Vector2 ref = c ? c->referenceSize : Vector2{720, 1280};
    if (!r.Overlaps({0, 0, ref.x, ref.y})) {
        return false;
    }
    // Compares bounds, so a rotated node can pass on its bounding box alone.
    for (const UINode* p = parentNode(); p; p = p->parentNode()) {
        if (p->clipChildren && !r.Overlaps(p->canvasRect())) {
            return false;
        }
    }
    return true;
}

void UINode::SetAsLastSibling() {
    order_ = ++g_order;
}
void UINode::SetAsFirstSibling() {
    order_ = -(++g_order);
}

std::string UINode::path() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = &gameObject(); o; o = o->parent()) {
        // The canvas object's own name is left out, so a node on that object has an empty path.
        if (o->GetComponent<Canvas>()) {
            break;
        }
        chain.push_back(o);
    }
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) {
            out += '/';
        }
        out += (*it)->name();
    }
    return out;
}

Graphic* UINode::graphic() const {
    return gameObject().GetComponent<Graphic>();
}

Vector3 UINode::localPosition() const {
    const Vector2 p = PivotInParent();
    return {p.x, p.y, z};
}

void UINode::SetLocalPosition(Vector3 position) {
    const Vector2 now = PivotInParent();
    // Shifts by the difference, so it works for any anchors and keeps the size: a pivot at 60 sent
    // to 100 adds 40.
    anchoredPosition = anchoredPosition + Vector2{position.x - now.x, position.y - now.y};
    z = position.z;
}

Vector3 UINode::worldPosition() const {
    const UINode* p = parentNode();
    const Vector2 local = PivotInParent();
    // The pivot is given in the parent's space, so the parent's transform applies, not this
    // node's.
    const Vector2 w = p ? p->canvasTransform().Apply(local) : local;
    return {w.x, w.y, z};
}

void UINode::SetWorldPosition(Vector3 position) {
    const UINode* p = parentNode();
    Vector2 local{position.x, position.y};
    if (p) {
        local = p->canvasTransform().Inverse().Apply(local);
    }
    SetLocalPosition({local.x, local.y, position.z});
}

float UINode::worldRotation() const {
    const UINode* p = parentNode();
    return p ? p->worldRotation() + rotation : rotation;
}

void UINode::SetWorldRotation(float degrees) {
    const UINode* p = parentNode();
    // Under a parent turned by 30 degrees, a world angle of 90 is stored as 60.
    rotation = p ? degrees - p->worldRotation() : degrees;
}

Color UINode::tint() const {
    const Graphic* g = graphic();
    // A node without a graphic reads as white, and SetTint does nothing on it.
    return g ? g->color : Color::White();
}

void UINode::SetTint(Color c) {
    if (Graphic* g = graphic()) {
        g->color = c;
    }
}

}  // namespace engine::ui
