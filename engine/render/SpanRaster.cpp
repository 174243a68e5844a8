#include "engine/render/SpanRaster.h"

#include <algorithm>
#include <cmath>

namespace engine::render::spans {

namespace {

// Rounds to nearest, so a gradient corner gets the same byte as a plain fill of that colour.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::uint32_t Argb(unsigned r, unsigned g, unsigned b, unsigned a) {
    return a << 24 | r << 16 | g << 8 | b;
}

// Source-over in straight alpha, in the software blitter's integer steps: the
// source is weighted by its alpha unless opaque, the pixel by what is left.
std::uint32_t BlendOver(std::uint32_t dst, unsigned r, unsigned g, unsigned b, unsigned a) {
    if (a == 255) {
        return Argb(r, g, b, 255);
    }
    const unsigned inva = 255 - a;
    const unsigned dr = (dst >> 16) & 0xFF, dg = (dst >> 8) & 0xFF, db = dst & 0xFF, da = dst >> 24;
    // Each product is cut to an integer by itself, so 100 over 100 at alpha 128 gives 50 + 49 =
    // 99. The two weights add up to 255, so no channel can exceed 255 and spill into its neighbour
    // when packed.
    return Argb(r * a / 255 + inva * dr / 255, g * a / 255 + inva * dg / 255,
                b * a / 255 + inva * db / 255, a + inva * da / 255);
}

std::uint32_t* Row(const ArgbCanvas& canvas, int y) {
    // The pitch counts pixels, not bytes, and the product is widened first so that it cannot
    // overflow an int.
    return canvas.pixels + static_cast<std::ptrdiff_t>(y) * canvas.pitch;
}

// A colour channel over a triangle: value = base + dx * x + dy * y (pixel centres).
struct Plane {
    float base = 0, dx = 0, dy = 0;
};

// Solves for the plane through the three corner values, with det as twice the signed area; either
// winding works. For corners (0,0), (100,0), (0,50) with values 0, 200, 100, det is 5000 and both
// slopes are 2, so (50,10) gets 120. A triangle with almost no area gives false, as the division
// would blow up.
bool MakePlanes(const CornerGradient::Triangle& t, Plane out[4]) {
    const double x0 = t.p[0].x, y0 = t.p[0].y;
    const double ax = t.p[1].x - x0, ay = t.p[1].y - y0;
    const double bx = t.p[2].x - x0, by = t.p[2].y - y0;
    const double det = ax * by - bx * ay;
    if (std::fabs(det) < 1e-9) {
        return false;
    }
    for (int ch = 0; ch < 4; ++ch) {
        auto value = [&](int i) {
            const Rgba8& c = t.c[i];
            return static_cast<double>(ch == 0 ? c.r : ch == 1 ? c.g : ch == 2 ? c.b : c.a);
        };
        const double v0 = value(0), dv1 = value(1) - v0, dv2 = value(2) - v0;
        const double dx = (dv1 * by - dv2 * ay) / det;
        const double dy = (dv2 * ax - dv1 * bx) / det;
        out[ch] = {static_cast<float>(v0 - dx * x0 - dy * y0), static_cast<float>(dx),
                   static_cast<float>(dy)};
    }
    return true;
}

// A channel in 16.16 fixed point along a row. The triangles weigh their corners and
// drop the fraction; the small lift keeps a value that is whole in exact arithmetic
// from falling one short.
constexpr float ONE = 65536.0f;
// The largest value whose whole part is still 255; one more would carry into the next byte.
constexpr std::int32_t MAX_CHANNEL = 255 * 65536 + 65535;

std::int32_t Fixed(float v) {
    // The inner clamp works on the float, since converting an out-of-range float to an integer is
    // undefined. The outer one brings exactly 256 down to the top of 255.
    return std::clamp(static_cast<std::int32_t>(std::clamp((v + 1e-3f) * ONE, 0.0f, 256.0f * ONE)),
                      0, MAX_CHANNEL);
}

void GradientSpan(const ArgbCanvas& canvas, int y, int x0, int x1, const Plane planes[4],
                  bool opaque) {
    // The span runs from x0 up to but not including x1, so an empty side of the diagonal ends
    // here.
    const int n = x1 - x0;
    if (n <= 0) {
        return;
    }
    // From the first pixel's value to the last one's, both in range, so every value
    // between is too and the loop needs no clamping.
    const float cy = static_cast<float>(y) + 0.5f;
    std::int32_t start[4], step[4];
    for (int ch = 0; ch < 4; ++ch) {
        const float first =
            planes[ch].base + planes[ch].dy * cy + planes[ch].dx * (static_cast<float>(x0) + 0.5f);
        start[ch] = Fixed(first);
        const std::int32_t last = Fixed(first + planes[ch].dx * static_cast<float>(n - 1));
        // Dividing by n - 1 makes the last pixel land on its own value: from 0 to 255 over 256
        // pixels the step is 65536, one level per pixel. The division cuts toward zero, so the
        // steps cannot run past the end value. A single pixel needs no step.
        step[ch] = n > 1 ? (last - start[ch]) / (n - 1) : 0;
    }
    std::uint32_t* out = Row(canvas, y) + x0;
    std::int32_t r = start[0], g = start[1], b = start[2], a = start[3];
    if (opaque) {
        for (int i = 0; i < n; ++i) {
            // Red's whole part already sits in bits 16 to 23, where ARGB wants it, so it is only
            // masked; green moves down 8 bits and blue 16.
            out[i] = 0xFF000000u | (static_cast<std::uint32_t>(r) & 0xFF0000u) |
                     ((static_cast<std::uint32_t>(g) >> 8) & 0xFF00u) |
                     (static_cast<std::uint32_t>(b) >> 16);
            r += step[0], g += step[1], b += step[2];
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const auto alpha = static_cast<unsigned>(a) >> 16;
        if (alpha != 0) {
            out[i] =
                BlendOver(out[i], static_cast<unsigned>(r) >> 16, static_cast<unsigned>(g) >> 16,
                          static_cast<unsigned>(b) >> 16, alpha);
        }
        r += step[0], g += step[1], b += step[2], a += step[3];
    }
}

}  // namespace

// Rectangles that only touch or do not meet give width and height 0 together, so callers need to
// test just one of them.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) {
        return {x0, y0, 0, 0};
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Fill(const ArgbCanvas& canvas, const PixelRect& rect, Rgba8 c, bool blend) {
    const PixelRect r = Intersect(rect, canvas.clip);
    if (r.w <= 0 || (blend && c.a == 0)) {
        return;
    }
    if (!blend || c.a == 255) {
        const std::uint32_t word = Argb(c.r, c.g, c.b, c.a);
        for (int y = r.y; y < r.y + r.h; ++y) {
            std::fill_n(Row(canvas, y) + r.x, r.w, word);
        }
        return;
    }
    // One colour over the pixels: its own share is the same everywhere and what is
    // left of a pixel's channel depends on that channel alone, so both are worked out
    // once (exactly as BlendOver does); a run of equal pixels, as on a flat page,
    // gives the same result again.
    const unsigned inva = 255u - c.a;
    const unsigned sr = c.r * c.a / 255u, sg = c.g * c.a / 255u, sb = c.b * c.a / 255u;
    std::uint8_t left[256];
    for (unsigned d = 0; d < 256; ++d) {
        left[d] = static_cast<std::uint8_t>(inva * d / 255u);
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* row = Row(canvas, y);
        std::uint32_t lastIn = row[r.x];
        std::uint32_t lastOut = BlendOver(lastIn, c.r, c.g, c.b, c.a);
        for (int x = r.x; x < r.x + r.w; ++x) {
            const std::uint32_t d = row[x];
            if (d != lastIn) {
                lastIn = d;
                lastOut = Argb(sr + left[(d >> 16) & 0xFF], sg + left[(d >> 8) & 0xFF],
                               sb + left[d & 0xFF], c.a + left[d >> 24]);
            }
            row[x] = lastOut;
        }
    }
}

void CopyBlended(const ArgbCanvas& canvas, const RgbaPicture& picture, PixelRect from, int toX,
                 int toY, Rgba8 tint) {
    // Inside the picture first, then inside the clip; the two stay aligned.
    const PixelRect inPicture = Intersect(from, {0, 0, picture.width, picture.height});
    // What was cut from the source's left or top moves the destination by as much: a source from x
    // -3 placed at 10 starts at 0 and lands at 13.
    toX += inPicture.x - from.x;
    toY += inPicture.y - from.y;
    const PixelRect dst = Intersect({toX, toY, inPicture.w, inPicture.h}, canvas.clip);
    if (dst.w <= 0 || tint.a == 0) {
        return;
    }
    // The clip may cut the start again, and the source follows: with a destination of 13 and a
    // clip from 20, reading begins 7 pixels further in.
    const int sx = inPicture.x + (dst.x - toX), sy = inPicture.y + (dst.y - toY);
    const bool modColor = tint.r != 255 || tint.g != 255 || tint.b != 255;
    const bool modAlpha = tint.a != 255;
    for (int j = 0; j < dst.h; ++j) {
        const std::uint32_t* src =
            picture.pixels + static_cast<std::ptrdiff_t>(sy + j) * picture.pitch + sx;
        std::uint32_t* row = Row(canvas, dst.y + j) + dst.x;
        if (!modColor && !modAlpha) {
            // Untinted (text, photos): empty pixels skipped, solid ones stored.
            for (int i = 0; i < dst.w; ++i) {
                const std::uint32_t s = src[i];
                const unsigned a = s >> 24;
                if (a == 255) {
                    // The picture keeps red in the low byte and the canvas keeps blue there, so
                    // the two change places while alpha and green stay: 0xFF332211 becomes
                    // 0xFF112233.
                    row[i] = (s & 0xFF00FF00u) | (s & 0xFFu) << 16 | ((s >> 16) & 0xFFu);
                } else if (a != 0) {
                    row[i] = BlendOver(row[i], s & 0xFF, (s >> 8) & 0xFF, (s >> 16) & 0xFF, a);
                }
            }
            continue;
        }
        for (int i = 0; i < dst.w; ++i) {
            const std::uint32_t s = src[i];
            unsigned a = s >> 24;
            if (modAlpha) {
                // Checked for zero only after the tint, since a faint pixel can vanish through it:
                // 1 * 128 / 255 is 0.
                a = a * tint.a / 255;
            }
            if (a == 0) {
                continue;
            }
            unsigned r = s & 0xFF, g = (s >> 8) & 0xFF, b = (s >> 16) & 0xFF;
            if (modColor) {
                r = r * tint.r / 255;
                g = g * tint.g / 255;
                b = b * tint.b / 255;
            }
            row[i] = BlendOver(row[i], r, g, b, a);
        }
    }
}

// Accepts the four vertices in any order and either diagonal, and writes to the result only after
// every test has passed. The counts are checked first, so the indices are not read for other
// shapes.
bool AsCornerGradient(const Vertex* v, int vertexCount, const int* idx, int indexCount,
                      CornerGradient& out) {
    if (vertexCount != 4 || indexCount != 6) {
        return false;
    }
    float xs[2] = {v[0].position.x, v[0].position.x}, ys[2] = {v[0].position.y, v[0].position.y};
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = v[i].position;
        // Edges must lie on whole pixels, within a small tolerance, because the fill covers full
        // pixels only.
        if (std::fabs(p.x - std::round(p.x)) > 1e-4f || std::fabs(p.y - std::round(p.y)) > 1e-4f) {
            return false;
        }
        xs[0] = std::min(xs[0], p.x), xs[1] = std::max(xs[1], p.x);
        ys[0] = std::min(ys[0], p.y), ys[1] = std::max(ys[1], p.y);
    }
    if (xs[1] <= xs[0] || ys[1] <= ys[0]) {
        return false;
    }
    // Every vertex a different corner.
    int cornersSeen = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = v[i].position;
        if ((p.x != xs[0] && p.x != xs[1]) || (p.y != ys[0] && p.y != ys[1])) {
            return false;
        }
        // Bit 0 to 3 stands for one corner, plus 1 for right and plus 2 for bottom. Four vertices
        // on four corners give 0xF; two on the same corner leave a gap.
        cornersSeen |= 1 << ((p.x == xs[1] ? 1 : 0) + (p.y == ys[1] ? 2 : 0));
    }
    if (cornersSeen != 0xF) {
        return false;
    }
    // Two triangles of three different corners that share a diagonal.
    int uses[2] = {0, 0};
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
            const int i = idx[t * 3 + k];
            if (i < 0 || i > 3 || (uses[t] & (1 << i)) != 0) {
                return false;
            }
            uses[t] |= 1 << i;
        }
    }
    // Indices 0,1,2 and 0,2,3 give the masks 0111 and 1101: together all four vertices, in common
    // 0101, which is the edge from 0 to 2.
    const int shared = uses[0] & uses[1];
    if ((uses[0] | uses[1]) != 0xF || __builtin_popcount(static_cast<unsigned>(shared)) != 2) {
        return false;
    }
    int ends[2], n = 0;
    for (int i = 0; i < 4; ++i) {
        if ((shared & (1 << i)) != 0) {
            ends[n++] = i;
        }
    }
    if (v[ends[0]].position.x == v[ends[1]].position.x ||
        v[ends[0]].position.y == v[ends[1]].position.y) {
        return false;  // the shared edge is a side, so the triangles overlap
    }
    out.rect = {static_cast<int>(std::lround(xs[0])), static_cast<int>(std::lround(ys[0])),
                static_cast<int>(std::lround(xs[1] - xs[0])),
                static_cast<int>(std::lround(ys[1] - ys[0]))};
    out.opaque = true;
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 3; ++k) {
            const Vertex& vx = v[idx[t * 3 + k]];
            out.triangles[t].p[k] = vx.position;
            out.triangles[t].c[k] = {ToByte(vx.color.r), ToByte(vx.color.g), ToByte(vx.color.b),
                                     ToByte(vx.color.a)};
            // A single translucent corner makes the whole gradient blend.
            out.opaque = out.opaque && out.triangles[t].c[k].a == 255;
        }
    }
    return true;
}

void FillGradient(const ArgbCanvas& canvas, const CornerGradient& g) {
    const PixelRect r = Intersect(g.rect, canvas.clip);
    if (r.w <= 0) {
        return;
    }
    Plane planes[2][4];
    if (!MakePlanes(g.triangles[0], planes[0]) || !MakePlanes(g.triangles[1], planes[1])) {
        return;
    }
    // The diagonal: the two corners both triangles have.
    Vector2 ends[2];
    int n = 0;
    for (const Vector2& p : g.triangles[0].p) {
        for (const Vector2& q : g.triangles[1].p) {
            if (p.x == q.x && p.y == q.y && n < 2) {
                // The exact comparison works because both triangles copied these positions from
                // the same vertices.
                ends[n++] = p;
            }
        }
    }
    const Vector2 a = ends[0], b = ends[1];
    // Cannot divide by zero for a gradient from AsCornerGradient, which turns down a shared edge
    // that is horizontal.
    auto diagonalX = [&](float y) { return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y); };
    // The triangle whose third corner lies left of the diagonal draws the left part.
    int leftTriangle = 0;
    for (const Vector2& p : g.triangles[0].p) {
        if (!(p.x == a.x && p.y == a.y) && !(p.x == b.x && p.y == b.y)) {
            leftTriangle = p.x < diagonalX(p.y) ? 0 : 1;
        }
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        // Pixels whose centre is left of the diagonal belong to the left triangle.
        const float split = diagonalX(static_cast<float>(y) + 0.5f) - 0.5f;
        // With a diagonal from (0,0) to (100,50), row 10 is crossed at x 21, so split is 20.5 and
        // mid is 21: pixel 20, centred at 20.5, is the last on the left. The clamp keeps both
        // spans inside the clipped rectangle, so they meet without a gap or overlap.
        const int mid = std::clamp(static_cast<int>(std::ceil(split)), r.x, r.x + r.w);
        GradientSpan(canvas, y, r.x, mid, planes[leftTriangle], g.opaque);
        GradientSpan(canvas, y, mid, r.x + r.w, planes[1 - leftTriangle], g.opaque);
    }
}

}  // namespace engine::render::spans
