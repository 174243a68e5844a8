/*
 * Turns a node's rectangle into textured quads or a triangle fan for the draw batch, and sizes
 * nodes to hold a ratio. Image::Draw works in a fixed order: fade the colour, fit the sprite's
 * ratio, cut the rectangle for the fill, then draw a fan, a sprite or a built-in shape. Geometry
 * stays in node points until ctx.toScreen is applied, while shape pictures are requested in output
 * pixels through ctx.scale. RawImage::Draw shares the fitting and quad helpers and adds repeats by
 * splitting the rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {

// Largest rectangle of the given width-to-height ratio inside r, centred on the axis that has room
// left. For 200 x 100 and a ratio of 1 the width becomes 100 and x moves by 50. A ratio or side
// that is not positive returns r unchanged, which also keeps the divisions below from meeting
// zero.
Rect FitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) {
        return r;
    }
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void TexturedQuad(UIDrawContext& ctx, const render::Texture* t, const Rect& r, const Rect& uv,
                  Color c) {
    // Corners go clockwise from the top left, and each is transformed on its own, so a rotated or
    // skewed node keeps its shape.
    const Vector2 corners[4] = {ctx.toScreen.Apply({r.x, r.y}), ctx.toScreen.Apply({r.xMax(), r.y}),
                                ctx.toScreen.Apply({r.xMax(), r.yMax()}),
                                ctx.toScreen.Apply({r.x, r.yMax()})};
    ctx.batch.Quad(t, corners, uv, c);
}

// One axis of a repeating texture window: pieces of the rectangle (fractions of it) and
// the texture span each shows, every span inside 0..1.
struct WrapPiece {
    float from, to;  // of the rectangle, 0..1
    float uv0, uv1;  // of the texture
};
// Splits a window at whole texture repeats and returns the number of pieces. Start 0.75 with span
// 1.5 gives three: texture 0.75..1, 0..1 and 0..0.25, covering the rectangle up to 1/6, 5/6 and 1.
int WrapAxis(float start, float span, WrapPiece* out, int capacity) {
    // Written as a negation so that NaN is turned away along with zero and negative spans.
    if (!(span > 0)) {
        return 0;
    }
    // Taking off the floor brings negative starts into range too: -0.25 becomes 0.75.
    float u = start - std::floor(start);
    float done = 0;
    int n = 0;
    while (done < span && n < capacity) {
        const float piece = std::min(1.0f - u, span - done);
        out[n++] = {done / span, (done + piece) / span, u, u + piece};
        done += piece;
        // After the first piece each one begins at the texture's left or top edge.
        u = 0;
    }
    return n;
}

}  // namespace

void Image::DrawShape(UIDrawContext& ctx, const Rect& r, Color c, float radius) {
    render::Graphics& g = ctx.graphics;
    switch (shape) {
        case Shape::Rectangle:
            TexturedQuad(ctx, g.White(), r, {0, 0, 1, 1}, c);
            break;
        case Shape::RoundedRect: {
            // Corner pictures are made at output size: a radius of 24 points at scale 1.5 asks for
            // 36 pixels. The factor 1 / scale passed to NineSlice brings the border's pixels back
            // to points.
            const int px = std::max(1, static_cast<int>(std::lround(radius * ctx.scale)));
            render::Picture& p = g.RoundedRect(px);
            ctx.batch.NineSlice(p.GetTexture(ctx.batch.renderer()), ctx.toScreen, r, p.border,
                                1.0f / ctx.scale, c);
            break;
        }
        case Shape::Circle: {
            // The shorter side picks the picture's size, but the quad covers all of r, so a
            // rectangle that is not square shows an ellipse.
            const int px =
                std::max(2, static_cast<int>(std::lround(std::min(r.width, r.height) * ctx.scale)));
            TexturedQuad(ctx, g.Circle(px).GetTexture(ctx.batch.renderer()), r, {0, 0, 1, 1}, c);
            break;
        }
        case Shape::Ring: {
            const int px =
                std::max(2, static_cast<int>(std::lround(std::min(r.width, r.height) * ctx.scale)));
            const int th = std::max(1, static_cast<int>(std::lround(ringThickness * ctx.scale)));
            TexturedQuad(ctx, g.Ring(px, th).GetTexture(ctx.batch.renderer()), r, {0, 0, 1, 1}, c);
            break;
        }
    }
}

void Image::DrawRadial(UIDrawContext& ctx, const Rect& r, const render::Texture* t, Color c) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) {
        return;
    }
    // A fan from the centre; the outline follows the rectangle's edge, corners included.
    const Vector2 centre = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Follows the ray from the centre until it meets the nearer of the side and the top or bottom
    // edge. In a 100 x 60 rectangle angle 0 gives k = 30, the middle of the top edge. The 1e9
    // stands in for a division by almost zero when the ray runs parallel to an edge.
    auto edge = [&](float angle) {  // 0 at the top, growing clockwise (y down)
        const float dx = std::sin(angle), dy = -std::cos(angle);
        const float k = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f,
                                 std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
        return Vector2{centre.x + dx * k, centre.y + dy * k};
    };
    fan_.clear();
    fanIndices_.clear();
    auto add = [&](Vector2 p) {
        // Rounding can put an edge point a hair outside the rectangle; SDL refuses
        // the whole batch for a texture coordinate outside [0, 1].
        const Vector2 uv{std::clamp((p.x - r.x) / r.width, 0.0f, 1.0f),
                         std::clamp((p.y - r.y) / r.height, 0.0f, 1.0f)};
        fan_.push_back({ctx.toScreen.Apply(p), c, uv});
    };
    add(centre);
    // A full turn has 64 steps and a smaller fill its share: 0.25 gives 16 steps, hence 17 edge
    // points, 18 vertices with the centre, and 16 triangles.
    const int steps = std::max(2, static_cast<int>(std::ceil(amount * 64)));
    const float total = amount * 2 * 3.14159265f;
    for (int i = 0; i <= steps; ++i) {
        const float a = total * static_cast<float>(i) / static_cast<float>(steps);
        // A negative angle mirrors the sweep, so the fill grows anticlockwise from the top.
        add(edge(fillFromEnd ? -a : a));
    }
    for (int i = 1; i <= steps; ++i) {
        // Vertex 0 is the centre and edge points start at 1, so the last triangle uses index steps
        // + 1, the last vertex added.
        fanIndices_.insert(fanIndices_.end(), {0, i, i + 1});
    }
    ctx.batch.Triangles(t, fan_.data(), static_cast<int>(fan_.size()), fanIndices_.data(),
                        static_cast<int>(fanIndices_.size()));
}

void Image::Draw(UIDrawContext& ctx, const UINode& node) {
    Color c = color;
    c.a *= ctx.alpha;
    if (c.a <= 0) {
        return;
    }
    Rect r = node.localRect();
    // Fitting comes before the fill, so the fill fraction is taken of the visible sprite and not
    // of the whole node.
    if (sprite && preserveAspect) {
        r = FitAspect(r, sprite->aspect());
    }
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    Rect uv{0, 0, 1, 1};
    // Rectangle and texture window are cut by the same fraction, so a plain sprite is revealed and
    // not squeezed. With width 200, amount 0.25 and fillFromEnd, x moves by 150, the width becomes
    // 50 and the texture starts at 0.75.
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * amount;
        if (fillFromEnd) {
            r.x = r.xMax() - w;
            uv.x = 1 - amount;
        }
        r.width = w;
        uv.width = amount;
    } else if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * amount;
        // With y pointing down, growing from the bottom means moving the top edge, so here it is
        // the default direction that shifts y.
        if (!fillFromEnd) {
            r.y = r.yMax() - h;
            uv.y = 1 - amount;
        }
        r.height = h;
        uv.height = amount;
    }
    if (r.width <= 0 || r.height <= 0) {
        return;
    }
    if (fillMethod == FillMethod::Radial360) {
        const render::Texture* t = nullptr;
        if (sprite) {
            t = sprite->GetTexture(ctx.batch.renderer());
        } else if (shape == Shape::Ring) {
            // Same pixel sizes as in DrawShape, so the radial fill asks for the same ring picture
            // as the unfilled shape.
            const int px =
                std::max(2, static_cast<int>(std::lround(std::min(r.width, r.height) * ctx.scale)));
            const int th = std::max(1, static_cast<int>(std::lround(ringThickness * ctx.scale)));
            t = ctx.graphics.Ring(px, th).GetTexture(ctx.batch.renderer());
        } else if (shape == Shape::Circle) {
            const int px =
                std::max(2, static_cast<int>(std::lround(std::min(r.width, r.height) * ctx.scale)));
            t = ctx.graphics.Circle(px).GetTexture(ctx.batch.renderer());
        } else {
            // Rectangles and rounded rectangles both sweep a plain white rectangle here, without
            // rounded corners.
            t = ctx.graphics.White();
        }
        DrawRadial(ctx, r, t, c);
        return;
    }
    if (sprite) {
        const render::Texture* t = sprite->GetTexture(ctx.batch.renderer());
        // One border above zero is enough to choose nine-slice drawing, which takes the cut
        // rectangle but not the cut texture window.
        const bool sliced =
            sprite->border[0] + sprite->border[1] + sprite->border[2] + sprite->border[3] > 0;
        if (sliced) {
            ctx.batch.NineSlice(t, ctx.toScreen, r, sprite->border, 1.0f / ctx.scale, c);
        } else {
            TexturedQuad(ctx, t, r, uv, c);
        }
        return;
    }
    // The outline is the whole shape in the outline colour with the fill drawn smaller on top, so
    // a translucent fill lets that colour through.
    if (outlineWidth > 0) {
        Color oc = outlineColor;
        oc.a *= ctx.alpha;
        DrawShape(ctx, r, oc, cornerRadius);
        const float o = outlineWidth;
        r = {r.x + o, r.y + o, r.width - 2 * o, r.height - 2 * o};
        if (r.width <= 0 || r.height <= 0) {
            return;
        }
    }
    // The inner radius shrinks with the inset so both curves keep one centre: 24 with an outline
    // of 2 gives 22.
    DrawShape(ctx, r, c, std::max(cornerRadius - outlineWidth, 1.0f));
}

void RawImage::Draw(UIDrawContext& ctx, const UINode& node) {
    if (!texture) {
        return;
    }
    Color c = color;
    c.a *= ctx.alpha;
    const render::Texture* t = texture->GetTexture(ctx.batch.renderer());
    if (!t || c.a <= 0) {
        return;
    }
    Rect r = node.localRect();
    if (preserveAspect) {
        // The ratio to keep is that of the visible window: a 2:1 texture showing half its width
        // and full height counts as 1:1.
        const float aspect =
            texture->aspect() * (uvRect.height > 0 ? uvRect.width / uvRect.height : 1.0f);
        r = FitAspect(r, aspect);
    }
    if (!wrap) {
        TexturedQuad(ctx, t, r, uvRect, c);
        return;
    }
    // A window of more than a few repeats is drawn as that many; beyond it, cut short.
    constexpr int MAX_PIECES = 16;
    WrapPiece xs[MAX_PIECES], ys[MAX_PIECES];
    const int nx = WrapAxis(uvRect.x, uvRect.width, xs, MAX_PIECES);
    const int ny = WrapAxis(uvRect.y, uvRect.height, ys, MAX_PIECES);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            // Neighbouring pieces share the same fraction as end and start, so they meet without a
            // gap.
            const Rect piece{r.x + r.width * xs[i].from, r.y + r.height * ys[j].from,
                             r.width * (xs[i].to - xs[i].from), r.height * (ys[j].to - ys[j].from)};
            const Rect uv{xs[i].uv0, ys[j].uv0, xs[i].uv1 - xs[i].uv0, ys[j].uv1 - ys[j].uv0};
            TexturedQuad(ctx, t, piece, uv, c);
        }
    }
}

void AspectRatioFitter::ApplyLayout(UINode& node, float) {
    if (aspectRatio <= 0 || mode == Mode::None) {
        return;
    }
    const Vector2 s = node.size();
    const Rect pr = node.parentRect();
    switch (mode) {
        case Mode::WidthControlsHeight:
            node.SetSize({s.x, s.x / aspectRatio});
            break;
        case Mode::HeightControlsWidth:
            node.SetSize({s.y * aspectRatio, s.y});
            break;
        case Mode::FitInParent:
        case Mode::EnvelopeParent: {
            // Parent 300 x 100 with ratio 1 is wide: fitting goes by height and gives 100 x 100,
            // enveloping goes by width and gives 300 x 300. The lower bound on the height avoids
            // dividing by zero.
            const bool wide = pr.width / std::max(pr.height, 1e-3f) > aspectRatio;
            const bool byHeight = mode == Mode::FitInParent ? wide : !wide;
            // Both anchors sit on one point, so sizeDelta can be set to the wanted size itself
            // with no stretch from the parent added.
            node.anchorMin = {0.5f, 0.5f};
            node.anchorMax = {0.5f, 0.5f};
            node.anchoredPosition = {0, 0};
            node.sizeDelta = byHeight ? Vector2{pr.height * aspectRatio, pr.height}
                                      : Vector2{pr.width, pr.width / aspectRatio};
            break;
        }
        case Mode::None:
            break;
    }
}

}  // namespace engine::ui
