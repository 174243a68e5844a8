#pragma once
// The rectangle of a UI element, one per scene object of a canvas. Coordinates are
// canvas points, y down; anchors and pivot are fractions with (0, 0) at the top-left.
// The node's pivot sits at `anchoredPosition` from its anchor reference point; its
// size is the anchors' span plus `sizeDelta`. Scale and rotation turn about the pivot.
#include <cstdint>
#include <string>

#include "engine/anim/Animatable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"

namespace engine::ui {

class Canvas;
class Graphic;

// The axis-aligned bounds of a rectangle under a transform (a node's on the canvas or
// the screen).
Rect Bounds(const render::Affine2D& xf, const Rect& r);

class UINode : public Component, public anim::Animatable {
public:
    UINode() = default;
    ~UINode() override;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
    Vector3 scale = Vector3::One();
    float rotation = 0;  // degrees, clockwise
    float z = 0;
    // Multiplies the opacity of this node and everything below it; at 0 the subtree is
    // neither drawn nor hit.
    float groupAlpha = 1;
    // Children are cut to this node's rectangle (scroll views).
    bool clipChildren = false;

    // Fixed size at a top-left position in the parent (pivot at the centre).
    UINode& Place(float x, float y, float width, float height);
    // Fills the parent, less the margins.
    UINode& Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Spans the parent's width at a top offset, with side margins and a fixed height.
    UINode& TopBand(float top, float height, float left = 0, float right = 0);
    void SetSize(Vector2 size);
    Vector2 size() const;
    // The rectangle in the node's own space (relative to its pivot).
    Rect localRect() const;
    // The parent's rectangle in the parent's own space (the canvas size at the root).
    Rect parentRect() const;

    UINode* parentNode() const;
    Canvas* canvas() const;
    // Node space to parent space, and node space to canvas space.
    render::Affine2D localTransform() const;
    render::Affine2D canvasTransform() const;
    // The axis-aligned bounds of the node in canvas points.
    Rect canvasRect() const;
    Vector2 screenCenter() const;
    Rect screenRect() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    bool ScreenToLocal(Vector2 screen, Vector2& local) const;
    float effectiveAlpha() const;
    // Active, not destroyed and not fully transparent.
    bool visible() const;
    // Some of it lies inside the canvas and inside every clipping node above it.
    bool onScreen() const;

    // Draw order among siblings: later draws on top.
    void SetAsLastSibling();
    void SetAsFirstSibling();
    std::int64_t siblingOrder() const { return order_; }
    // Names from the canvas root down ("Login/Submit").
    std::string path() const;
    Graphic* graphic() const;

    // Animatable: positions are the pivot's, local to the parent's pivot or in canvas space.
    Vector3 localPosition() const override;
    void SetLocalPosition(Vector3 position) override;
    Vector3 worldPosition() const override;
    void SetWorldPosition(Vector3 position) override;
    float worldRotation() const override;
    void SetWorldRotation(float degrees) override;
    Vector3 localScale() const override { return scale; }
    void SetLocalScale(Vector3 s) override { scale = s; }
    float alpha() const override { return groupAlpha; }
    void SetAlpha(float a) override { groupAlpha = a; }
    Color tint() const override;
    void SetTint(Color c) override;

private:
    Vector2 PivotInParent() const;
    std::int64_t order_ = 0;
};

}  // namespace engine::ui
