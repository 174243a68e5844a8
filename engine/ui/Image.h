#pragma once
// Pictures in a node: a sprite (or a built-in shape: rectangle, rounded rectangle,
// circle, ring) with a tint and a fill amount; a raw picture (any texture, a render
// target included) that can keep its aspect; and an aspect keeper for the node.
#include <memory>

#include "engine/render/Picture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class Shape { Rectangle, RoundedRect, Circle, Ring };
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<render::Picture> sprite;  // when set, drawn instead of the shape
    Shape shape = Shape::Rectangle;
    float cornerRadius = 24;
    float ringThickness = 12;
    // A border inside the rectangle (the card edge on the software renderer).
    float outlineWidth = 0;
    Color outlineColor = Color::FromHex(0xE3E7EF);

    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    // Horizontal fills grow from the left (or right when set); vertical ones from the
    // bottom (or top); radial ones clockwise from the top (or anticlockwise).
    bool fillFromEnd = false;
    bool preserveAspect = false;

    void Draw(UIDrawContext& context, const UINode& node) override;

private:
    void DrawShape(UIDrawContext& ctx, const Rect& r, Color c, float radius);
    void DrawRadial(UIDrawContext& ctx, const Rect& r, const render::Texture* t, Color c);
    std::vector<render::Vertex> fan_;
    std::vector<int> fanIndices_;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<render::TextureSource> texture;
    Rect uvRect{0, 0, 1, 1};
    // Draws the texture as large as fits inside the rectangle, centred, at its own ratio.
    bool preserveAspect = false;
    // The texture repeats outside 0..1, so a moving uvRect scrolls it (the renderers
    // clamp texture coordinates, so the rectangle is drawn in pieces).
    bool wrap = false;
    void Draw(UIDrawContext& context, const UINode& node) override;
};

// Keeps the node at a width-to-height ratio.
class AspectRatioFitter : public Component, public LayoutController {
public:
    enum class Mode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
    Mode mode = Mode::FitInParent;
    float aspectRatio = 1;
    void ApplyLayout(UINode& node, float scale) override;
};

}  // namespace engine::ui
