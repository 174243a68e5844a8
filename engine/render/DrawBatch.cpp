/*
 * Gathers triangles that share a texture and sends them to the renderer in one DrawGeometry call.
 * Use sends the pending batch when the texture changes or the batch has grown large, and Flush
 * empties it. Upright quads of a single colour may skip the batch through FastQuad, which flushes
 * first so that painting order holds. NineSlice cuts its rectangle into up to nine calls of Quad,
 * and Triangles appends a caller's mesh.
 */
#include "engine/render/DrawBatch.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

void DrawBatch::Use(const Texture* texture) {
    // The size is tested before anything is added, so a batch can end above 60000 by whatever the
    // next caller appends.
    if (texture != texture_ || vertices_.size() > 60000) {
        Flush();
        texture_ = texture;
    }
}

void DrawBatch::Flush() {
    if (!indices_.empty()) {
        renderer_->DrawGeometry(texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                                indices_.data(), static_cast<int>(indices_.size()));
        ++drawCalls_;
    }
    // Cleared even when nothing was drawn, since a mesh whose triangles were all dropped leaves
    // vertices without indices.
    vertices_.clear();
    indices_.clear();
}

void DrawBatch::SetClip(const Rect* clip) {
    // Pending geometry belongs to the old clip and must be drawn before it changes.
    Flush();
    renderer_->SetClip(clip);
}

void DrawBatch::Quad(const Texture* texture, const Vector2 corners[4], const Rect& uv,
                     Color color) {
    const Color colors[4] = {color, color, color, color};
    Quad(texture, corners, uv, colors);
}

void DrawBatch::Quad(const Texture* texture, const Vector2 corners[4], const Rect& uv,
                     const Color colors[4]) {
    Use(texture);
    Vector2 c[4] = {corners[0], corners[1], corners[2], corners[3]};
    // Upright rectangles land on whole pixels, so neighbours (nine-slice parts, fills
    // and their tracks) meet without seams.
    if (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) {
        for (auto& v : c) {
            // Two quads sharing an edge at 10.4 both put it at 10, leaving neither gap nor
            // overlap.
            v = {std::round(v.x), std::round(v.y)};
        }
        if (FastQuad(texture, c, uv, colors)) {
            return;
        }
    }
    // Read after Use, which may have emptied the lists and so restarted the numbering.
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({c[0], colors[0], {uv.x, uv.y}});
    vertices_.push_back({c[1], colors[1], {uv.xMax(), uv.y}});
    vertices_.push_back({c[2], colors[2], {uv.xMax(), uv.yMax()}});
    vertices_.push_back({c[3], colors[3], {uv.x, uv.yMax()}});
    // Two triangles share the diagonal from corner 0 to corner 2; with base 8 the indices are 8,
    // 9, 10 and 10, 11, 8.
    for (int i : {0, 1, 2, 2, 3, 0}) {
        indices_.push_back(base + i);
    }
}

// True means the quad is dealt with, false that the caller must add it as triangles. Each false
// return comes before any flush, so the pending batch is still whole.
bool DrawBatch::FastQuad(const Texture* texture, const Vector2 c[4], const Rect& uv,
                         const Color colors[4]) {
    if (!(colors[0] == colors[1] && colors[1] == colors[2] && colors[2] == colors[3])) {
        return false;
    }
    const float w = c[1].x - c[0].x, h = c[3].y - c[0].y;
    if (w <= 0 || h <= 0) {
        return w == 0 || h == 0;  // nothing to draw; flipped ones take the slow path
    }
    if (!texture || texture == solid_) {
        // A direct draw would otherwise land beneath geometry that was queued earlier.
        Flush();
        renderer_->FillRect({c[0].x, c[0].y, w, h}, colors[0]);
        return true;
    }
    if (uv.width <= 0 || uv.height <= 0) {
        return false;
    }
    const float tw = static_cast<float>(texture->width()),
                th = static_cast<float>(texture->height());
    // From texture fractions to texels: 0.25 of a texture 64 wide is texel 16.
    const Rect src{uv.x * tw, uv.y * th, uv.width * tw, uv.height * th};
    // A source that does not fall on whole texels would be cut differently: draw it as triangles.
    if (std::fabs(src.x - std::round(src.x)) > 0.01f ||
        std::fabs(src.width - std::round(src.width)) > 0.01f ||
        std::fabs(src.y - std::round(src.y)) > 0.01f ||
        std::fabs(src.height - std::round(src.height)) > 0.01f) {
        return false;
    }
    Flush();
    renderer_->DrawTexture(*texture, src, {c[0].x, c[0].y, w, h}, colors[0]);
    return true;
}

void DrawBatch::NineSlice(const Texture* texture, const Affine2D& xf, const Rect& rect,
                          const float border[4], float borderScale, Color color) {
    if (!texture) {
        return;
    }
    const float tw = static_cast<float>(texture->width()),
                th = static_cast<float>(texture->height());
    // Borders shrink together when the rectangle is smaller than them.
    float l = border[0] * borderScale, t = border[1] * borderScale;
    float r = border[2] * borderScale, b = border[3] * borderScale;
    // Borders of 30 and 30 in a width of 40 give 40 / 60, so each becomes 20 and the middle
    // vanishes.
    const float fx = (l + r) > rect.width && (l + r) > 0 ? rect.width / (l + r) : 1.0f;
    const float fy = (t + b) > rect.height && (t + b) > 0 ? rect.height / (t + b) : 1.0f;
    // The smaller factor applies to all four sides, which keeps the corners in proportion.
    const float f = std::min(fx, fy);
    l *= f, r *= f, t *= f, b *= f;
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + t, rect.yMax() - b, rect.yMax()};
    // Taken from the unscaled borders: scaling and shrinking change the size on screen, not which
    // texels are shown. A border of 16 in a texture 64 wide ends at 0.25.
    const float us[4] = {0, border[0] / tw, 1 - border[2] / tw, 1};
    const float vs[4] = {0, border[1] / th, 1 - border[3] / th, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Zero borders and a middle squeezed away give empty cells.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) {
                continue;
            }
            // Corners run round the cell in the order Quad expects. If the transform turns them,
            // the cell fails Quad's upright test and is drawn as triangles.
            const Vector2 c[4] = {xf.Apply({xs[i], ys[j]}), xf.Apply({xs[i + 1], ys[j]}),
                                  xf.Apply({xs[i + 1], ys[j + 1]}), xf.Apply({xs[i], ys[j + 1]})};
            // The edges and the middle of the shapes are solid: fill them when opaque.
            const bool corner = i != 1 && j != 1;
            // With the solid texture an upright cell can become a plain FillRect. Translucent
            // colours keep the real texture.
            const Texture* use = !corner && color.a >= 1.0f && solid_ ? solid_ : texture;
            Quad(use, c, Rect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
        }
    }
}

void DrawBatch::Triangles(const Texture* texture, const Vertex* vertices, int count,
                          const int* indices, int indexCount) {
    Use(texture);
    // The mesh numbers its vertices from 0, so each index is shifted past those already waiting.
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    // A triangle naming a vertex that is not there is dropped, not drawn wild.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        // Indices go in threes; with seven, two triangles are read and the last index is ignored.
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            continue;
        }
        indices_.push_back(base + a);
        indices_.push_back(base + b);
        indices_.push_back(base + c);
    }
}

}  // namespace engine::render
