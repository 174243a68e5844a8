/*
 * Fits a tree of UI nodes into the output, lays it out, draws it and finds the node under a point.
 * Enabled canvases sit in one registry, which All() sorts into draw order: RenderAll goes through
 * it forwards and HitTestAll backwards, so what was drawn last is hit first. A frame runs
 * SetScreenSize, Layout and Draw in that order, because the later two use the scale and offset the
 * first one stores.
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

// Plain pointers in the order the canvases were enabled; the list owns none of them.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}

// Whether a node takes presses: one of its live graphics is a raycast target.
bool TakesPresses(const SceneObject& object) {
    for (const auto& c : object.components()) {
        if (c->destroyed() || !c->enabled()) {
            continue;
        }
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget) {
            return true;
        }
    }
    return false;
}

// The caret of the focused field: a bar after its text, in the field's accent colour.
void DrawCaret(render::Graphics& graphics, const InputField& focus, const WalkedNode& n) {
    const Label* label = focus.textLabel;
    const Rect r = n.node.localRect();
    // The min keeps the caret at the right edge when the text is wider than the field: 260 points
    // of text in a 200 point box put it at r.x + 202.
    float x = r.x + std::min(label->textSize().x, r.width) + 2;
    if (label->align == render::TextAlign::Center) {
        // Centred text of 80 points in a box of 200 ends at 140, so the bar stands at 142.
        x = r.x + (r.width + label->textSize().x) * 0.5f + 2;
    }
    const float h = label->usedFontSize() * 1.2f;
    const float y = r.y + (r.height - h) * 0.5f;
    const Vector2 corners[4] = {n.toScreen.Apply({x, y}), n.toScreen.Apply({x + 3, y}),
                                n.toScreen.Apply({x + 3, y + h}), n.toScreen.Apply({x, y + h})};
    Color cc = focus.caretColor;
    cc.a *= n.alpha;
    graphics.batch().Quad(graphics.White(), corners, Rect{0, 0, 1, 1}, cc);
}

}  // namespace

void Canvas::Awake() {
    UINode* found = gameObject().GetComponent<UINode>();
    UINode& root = found ? *found : gameObject().AddComponent<UINode>();
    root.anchorMin = root.anchorMax = {0, 0};
    root.pivot = {0, 0};
    root.anchoredPosition = {0, 0};
    root.sizeDelta = referenceSize;
}

void Canvas::OnEnable() {
    Registry().push_back(this);
}
void Canvas::OnDisable() {
    std::erase(Registry(), this);
}

const std::vector<Canvas*>& Canvas::All() {
    static std::vector<Canvas*> sorted;
    // Sorts a copy, so the registry keeps its enabling order, which decides between canvases of
    // equal sortOrder. The next call overwrites this same vector.
    sorted.assign(Registry().begin(), Registry().end());
    render::StableSortSmall(sorted.begin(), sorted.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder < b->sortOrder;
    });
    return sorted;
}

void Canvas::SetScreenSize(int width, int height) {
    // A size of 0 counts as 1 pixel, which keeps scale_ above zero for the division in
    // ScreenToCanvas.
    const float w = static_cast<float>(std::max(width, 1)),
                h = static_cast<float>(std::max(height, 1));
    // The smaller ratio lets both sides fit. For 1920 × 1080 it is 1080 / 1280 = 0.84375, so the
    // canvas is 607.5 pixels wide and the left bar is floor(656.25) = 656.
    scale_ = std::min(w / referenceSize.x, h / referenceSize.y);
    offset_ = {std::floor((w - referenceSize.x * scale_) * 0.5f),
               std::floor((h - referenceSize.y * scale_) * 0.5f)};
    if (UINode* root = gameObject().GetComponent<UINode>()) {
        // Picks up a referenceSize changed since Awake.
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

render::Affine2D Canvas::CanvasToScreenTransform() const {
    return render::Affine2D::Translate(offset_.x, offset_.y) *
           render::Affine2D::Scale(scale_, scale_);
}

// A node's own controllers run before its children are visited, so children are laid out against
// the parent's new size, while a parent sees its children's new sizes on the second pass.
void Canvas::LayoutWalk(SceneObject& object, UINode& node, int depth) {
    for (const auto& c : object.components()) {
        if (c->destroyed() || !c->enabled()) {
            continue;
        }
        if (auto* lc = dynamic_cast<LayoutController*>(c.get())) {
            lc->ApplyLayout(node, scale_);
        }
    }
    // Transparent and clipped nodes are laid out too: they may show in the next frame.
    walk_.ForEachChild(object, depth, [&](SceneObject& child, UINode& childNode) {
        LayoutWalk(child, childNode, depth + 1);
    });
}

void Canvas::Layout() {
    // Twice: a list that fits its children sees their sizes of this frame.
    if (UINode* root = gameObject().GetComponent<UINode>()) {
        LayoutWalk(gameObject(), *root, 0);
        LayoutWalk(gameObject(), *root, 0);
    }
}

void Canvas::Draw(render::Graphics& graphics) {
    drawnNodes_ = 0;
    render::DrawBatch& batch = graphics.batch();
    // The clip is set when the next drawn node needs another one; setting it flushes.
    const Rect area = screenArea();
    Rect clip = area;
    batch.SetClip(&clip);
    const InputField* focus = EventSystem::focus();
    // Focus is shared by all canvases, so the caret is matched by the label's object and appears
    // just in the canvas that draws that label.
    const SceneObject* caretAt = focus && focus->textLabel && focus->caretVisible()
                                     ? &focus->textLabel->gameObject()
                                     : nullptr;
    walk_.DrawOrder(gameObject(), CanvasToScreenTransform(), area, [&](const WalkedNode& n) {
        if (!(n.clip == clip)) {
            clip = n.clip;
            batch.SetClip(&clip);
        }
        UIDrawContext ctx{graphics, batch, n.toScreen, scale_, n.alpha};
        for (const auto& c : n.object.components()) {
            if (c->destroyed() || !c->enabled()) {
                continue;
            }
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                g->Draw(ctx, n.node);
            }
        }
        // Comes after the node's own graphics, so the bar lies over the text, under the label's
        // clip.
        if (&n.object == caretAt) {
            DrawCaret(graphics, *focus, n);
        }
        ++drawnNodes_;
        return false;
    });
    batch.SetClip(nullptr);
    batch.Flush();
}

UINode* Canvas::HitTest(Vector2 screen) {
    if (!gameObject().activeInHierarchy()) {
        return nullptr;
    }
    // The walk's clip starts as the canvas area, so the bars beside it take nothing.
    const Vector2 p = ScreenToCanvas(screen);
    UINode* hit = nullptr;
    walk_.TopmostFirst(gameObject(), CanvasToScreenTransform(), screenArea(),
                       [&](const WalkedNode& n) {
                           // The clip is in output pixels, the rectangle in the node's own space.
                           // Invertible() must come before Inverse(): a node scaled to zero has no
                           // inverse and cannot be hit. A node that fails a test lets the press
                           // through to what lies below it.
                           if (!n.clip.Contains(screen) || !n.toCanvas.Invertible() ||
                               !n.node.localRect().Contains(n.toCanvas.Inverse().Apply(p)) ||
                               !TakesPresses(n.object)) {
                               return false;
                           }
                           hit = &n.node;
                           return true;
                       });
    return hit;
}

UINode* Canvas::HitTestAll(Vector2 screen, Canvas** canvas) {
    const auto& canvases = All();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (UINode* hit = (*it)->HitTest(screen)) {
            if (canvas) {
                *canvas = *it;
            }
            return hit;
        }
    }
    if (canvas) {
        *canvas = canvases.empty() ? nullptr : canvases.back();
    }
    return nullptr;
}

void Canvas::RenderAll(render::Graphics& graphics, Color letterbox) {
    render::Renderer& r = graphics.renderer();
    graphics.RenderCameras(letterbox);
    const auto& canvases = All();
    // An index, with the size read again on each pass, still works if a layout or draw calls All()
    // and refills the shared list.
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        c->SetScreenSize(r.width(), r.height());
        c->Layout();
        c->Draw(graphics);
    }
}

}  // namespace engine::ui
