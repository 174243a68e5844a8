// The headless surface's span drawing (fills, tinted copies, corner gradients) against
// SDL's software renderer drawing the same thing on the same pixels, at a few sizes,
// clipped and not, and which triangle sets count as a corner gradient.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/SpanRaster.h"

namespace {

using namespace engine::render;
using spans::PixelRect;
using spans::Rgba8;

// Small enough to compare every pixel in every case, and not square, so swapped width and height
// would show.
constexpr int W = 96, H = 80;

// A surface and SDL's software renderer on it, over a background of every alpha.
struct Reference {
    // Both sides start from one patterned background: SDL draws on the surface, the spans on a
    // copy of it. The pattern varies all four channels from pixel to pixel; at (1, 0) v is 7,
    // giving alpha 3, red 7, green 21 and blue 77. Blending is switched on here for tests that do
    // not choose a mode.
    Reference() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const auto v = static_cast<std::uint32_t>(x * 7 + y * 13);
                Pixel(x, y) =
                    (v * 37 % 256) << 24 | (v % 256) << 16 | (v * 3 % 256) << 8 | (v * 11 % 256);
            }
        }
        // Copied before anything is drawn, so the spans start from the same pixels as SDL.
        before.assign(static_cast<std::size_t>(W) * H, 0);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                before[static_cast<std::size_t>(y) * W + x] = Pixel(x, y);
            }
        }
    }
    // The renderer draws into the surface, so it has to go first.
    ~Reference() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // A copy would destroy the same renderer and surface a second time.
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    std::uint32_t& Pixel(int x, int y) {
        // The pitch is in bytes and a pixel takes four, so dividing by 4 gives the row length in
        // pixels, including any padding SDL adds.
        return static_cast<std::uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
    // Null leaves the renderer unclipped.
    void Clip(const PixelRect* clip) {
        if (clip) {
            const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
            SDL_RenderSetClipRect(renderer, &r);
        }
    }
    // The same background, for the span drawing.
    spans::ArgbCanvas Spans(std::vector<std::uint32_t>& pixels, const PixelRect* clip) const {
        // The canvas only points into the caller's vector, which must outlive it and keep its size
        // while it is in use. The clip is cut to the surface here, so the spans are not handed one
        // that reaches outside it.
        pixels = before;
        return {pixels.data(), W, W, H,
                clip ? spans::Intersect(*clip, {0, 0, W, H}) : PixelRect{0, 0, W, H}};
    }
    // The largest difference of one channel of one pixel.
    int MaxDifference(const std::vector<std::uint32_t>& pixels) {
        // SDL queues its drawing; without the flush the surface could still hold the old
        // background.
        SDL_RenderFlush(renderer);
        int worst = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const std::uint32_t a = Pixel(x, y),
                                    b = pixels[static_cast<std::size_t>(y) * W + x];
                // Shifts of 0, 8, 16 and 24 compare blue, green, red and alpha, so a wrong
                // destination alpha counts as much as a wrong colour.
                for (int shift = 0; shift < 32; shift += 8) {
                    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                                     static_cast<int>((b >> shift) & 0xFF)));
                }
            }
        }
        return worst;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<std::uint32_t> before;
};

// Covers x 10 to 59 and y 6 to 45, so the clipped shapes are cut on several sides.
const PixelRect CLIP{10, 6, 50, 40};

TEST(SpanRasterTest, FillsAsTheSoftwareRendererDoes) {
    struct Case {
        PixelRect rect;
        Rgba8 color;
        bool clipped;
    };
    // Sizes run from one pixel to the whole surface. One rectangle crosses both the left and right
    // edges, another passes the right and bottom ones with alpha 0 and must change nothing, and
    // alphas 10 and 254 sit near the ends of the range.
    const Case cases[] = {
        {{0, 0, 1, 1}, {200, 30, 90, 255}, false},   {{3, 4, 7, 3}, {200, 30, 90, 128}, false},
        {{5, 5, 64, 64}, {10, 250, 40, 10}, false},  {{-20, 30, 200, 25}, {0, 0, 0, 200}, false},
        {{5, 5, 64, 64}, {255, 255, 255, 77}, true}, {{0, 0, W, H}, {12, 34, 56, 255}, true},
        {{70, 60, 40, 40}, {90, 90, 255, 0}, false}, {{60, 2, 30, 70}, {255, 0, 0, 254}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.w) + "x" + std::to_string(c.rect.h) + " alpha " +
                     std::to_string(c.color.a) + (c.clipped ? " clipped" : ""));
        // A fresh background for each case, so earlier drawing does not show through.
        Reference ref;
        ref.Clip(c.clipped ? &CLIP : nullptr);
        const bool opaque = c.color.a == 255;
        // An opaque colour simply replaces what is below it, so the reference draws it without
        // blending.
        SDL_SetRenderDrawBlendMode(ref.renderer, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(ref.renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        const SDL_Rect r{c.rect.x, c.rect.y, c.rect.w, c.rect.h};
        SDL_RenderFillRect(ref.renderer, &r);
        std::vector<std::uint32_t> pixels;
        spans::Fill(ref.Spans(pixels, c.clipped ? &CLIP : nullptr), c.rect, c.color, true);
        // One level is allowed for rounding in the blend. Pixels outside the rectangle are
        // compared too, so a fill that spills over is caught.
        EXPECT_LE(ref.MaxDifference(pixels), 1);
    }
}

// A page of flat runs (equal pixels side by side, then another colour) under a
// translucent fill: every pixel blends as the software renderer blends it.
TEST(SpanRasterTest, TranslucentFillsOverFlatRunsAsTheSoftwareRendererDoes) {
    for (const Rgba8 color :
         {Rgba8{20, 120, 240, 77}, Rgba8{255, 255, 255, 1}, Rgba8{0, 0, 0, 254}}) {
        SCOPED_TRACE("alpha " + std::to_string(color.a));
        Reference ref;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // Bands are seven pixels wide. In row 0, x 0 to 6 is one band and 7 to 20 is the
                // other colour, broken at x 11 by a single translucent pixel, so long runs, short
                // runs and lone pixels all occur.
                const bool band = (x / 7 + y / 5) % 3 == 0;
                ref.Pixel(x, y) = band ? 0xFFF4F6FAu : (x % 11 == 0 ? 0x80336699u : 0xFF7D818Au);
                // The saved background has to follow the surface, or the spans would start from
                // the old pattern.
                ref.before[static_cast<std::size_t>(y) * W + x] = ref.Pixel(x, y);
            }
        }
        SDL_SetRenderDrawColor(ref.renderer, color.r, color.g, color.b, color.a);
        // Leaves an untouched border of two columns at each side, three rows at the top and two at
        // the bottom.
        const SDL_Rect r{2, 3, W - 4, H - 5};
        SDL_RenderFillRect(ref.renderer, &r);
        std::vector<std::uint32_t> pixels;
        spans::Fill(ref.Spans(pixels, nullptr), {2, 3, W - 4, H - 5}, color, true);
        EXPECT_LE(ref.MaxDifference(pixels), 1);
    }
}

TEST(SpanRasterTest, CopiesTintedPicturesAsTheSoftwareRendererDoes) {
    // Every alpha and colour, so the blending of each is compared.
    constexpr int PW = 40, PH = 30;
    std::vector<std::uint32_t> picture(static_cast<std::size_t>(PW) * PH);
    for (int y = 0; y < PH; ++y) {
        for (int x = 0; x < PW; ++x) {
            const auto v = static_cast<std::uint32_t>(x * 17 + y * 29);
            // Row 0 is fully transparent, row 1 fully opaque, and the rest take mixed alphas. The
            // lowest byte is red, as SDL_PIXELFORMAT_RGBA32 has it on a little-endian machine,
            // whereas the canvas keeps blue there. At (0, 2) v is 58: alpha 242, blue 34, green
            // 150, red 58.
            picture[static_cast<std::size_t>(y) * PW + x] = (y == 0   ? 0u
                                                             : y == 1 ? 255u
                                                                      : v * 13 % 256)
                                                                << 24 |
                                                            (v * 5 % 256) << 16 |
                                                            (v * 7 % 256) << 8 | (v % 256);
        }
    }
    // The target is a position without a size: copies are drawn one to one, not scaled.
    struct Case {
        PixelRect from;
        int toX, toY;
        Rgba8 tint;
        bool clipped;
    };
    // The copy at (-15, 60) shows just columns 15 to 39 and rows 0 to 19 of the picture. The one
    // at (70, -10) lies wholly right of the clip, which ends at x 59, so it must draw nothing. The
    // one at (20, 20) loses its last four rows to the clip.
    const Case cases[] = {
        {{0, 0, PW, PH}, 3, 4, {255, 255, 255, 255}, false},
        {{0, 0, PW, PH}, 3, 4, {255, 120, 30, 255}, false},
        {{0, 0, PW, PH}, 20, 20, {255, 255, 255, 100}, true},
        {{5, 3, 11, 9}, 0, 0, {40, 200, 90, 180}, false},
        {{0, 0, PW, PH}, -15, 60, {255, 255, 255, 255}, false},
        {{0, 0, PW, PH}, 70, -10, {10, 10, 10, 255}, true},
        {{0, 0, 1, 1}, 50, 50, {255, 255, 255, 255}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from.x) + "," + std::to_string(c.from.y) + " to " +
                     std::to_string(c.toX) + "," + std::to_string(c.toY) + " tint alpha " +
                     std::to_string(c.tint.a) + (c.clipped ? " clipped" : ""));
        Reference ref;
        ref.Clip(c.clipped ? &CLIP : nullptr);
        SDL_Texture* t = SDL_CreateTexture(ref.renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, PW, PH);
        ASSERT_NE(t, nullptr);
        // The last argument is the length of a picture row in bytes.
        SDL_UpdateTexture(t, nullptr, picture.data(), PW * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // The tint multiplies the picture's colour and its alpha separately; 255 leaves a channel
        // as it is.
        SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(t, c.tint.a);
        const SDL_Rect src{c.from.x, c.from.y, c.from.w, c.from.h};
        const SDL_Rect dst{c.toX, c.toY, c.from.w, c.from.h};
        SDL_RenderCopy(ref.renderer, t, &src, &dst);
        std::vector<std::uint32_t> pixels;
        spans::CopyBlended(ref.Spans(pixels, c.clipped ? &CLIP : nullptr),
                           {picture.data(), PW, PW, PH}, c.from, c.toX, c.toY, c.tint);
        // Untinted copies go through SDL's rounded blend, tinted ones through the
        // truncating one the spans use: two levels at most apart.
        EXPECT_LE(ref.MaxDifference(pixels), 2);
        // The texture belongs to ref's renderer, so it is released before ref goes at the end of
        // the pass.
        SDL_DestroyTexture(t);
    }
}

// Turns byte channels into the 0 to 1 floats a Vertex holds; the texture position stays zero
// because these shapes are untextured.
Vertex V(float x, float y, Rgba8 c) {
    return {{x, y},
            {static_cast<float>(c.r) / 255, static_cast<float>(c.g) / 255,
             static_cast<float>(c.b) / 255, static_cast<float>(c.a) / 255},
            {0, 0}};
}

TEST(SpanRasterTest, CornerGradientsMatchTheTrianglesTheyReplace) {
    const Rgba8 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
        white{255, 255, 255, 255}, clearBlue{0, 40, 255, 90}, grey{128, 128, 128, 200};
    struct Case {
        const char* name;
        PixelRect rect;
        Rgba8 corners[4];  // top-left, top-right, bottom-right, bottom-left
        bool otherDiagonal;
        bool clipped;
    };
    // The corner colours differ so that a swapped corner or diagonal shows. The shapes include
    // strips three and six pixels thin, translucent corners, and a rectangle beyond all four
    // edges, whose colours must be worked out from its real corners and not from the visible part.
    const Case cases[] = {
        {"whole surface", {0, 0, W, H}, {red, white, blue, green}, false, false},
        {"small", {7, 9, 5, 5}, {red, white, blue, green}, false, false},
        {"wide and flat", {2, 30, 90, 3}, {blue, red, green, white}, true, false},
        {"tall", {40, 0, 6, H}, {green, green, red, red}, false, false},
        {"translucent", {4, 4, 60, 50}, {clearBlue, grey, red, clearBlue}, false, false},
        {"clipped", {0, 0, W, H}, {red, white, blue, clearBlue}, true, true},
        {"past the edges", {-30, -20, 150, 120}, {red, white, blue, green}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto x0 = static_cast<float>(c.rect.x), y0 = static_cast<float>(c.rect.y);
        const auto x1 = static_cast<float>(c.rect.x + c.rect.w),
                   y1 = static_cast<float>(c.rect.y + c.rect.h);
        // The background gradient's own order (bottom-left first), and one cut along
        // the other diagonal.
        const Vertex v[4] = {V(x0, y1, c.corners[3]), V(x0, y0, c.corners[0]),
                             V(x1, y0, c.corners[1]), V(x1, y1, c.corners[2])};
        // The first order cuts from bottom-left to top-right, the second from top-left to
        // bottom-right, and the cut changes the colours. With red, white, blue and green corners
        // the middle is halfway between green and white under the first, but halfway between red
        // and blue under the second.
        const int one[6] = {0, 1, 2, 2, 3, 0}, other[6] = {1, 2, 3, 3, 0, 1};
        const int* indices = c.otherDiagonal ? other : one;
        spans::CornerGradient gradient;
        // Stops the test when the rectangle is not recognised, since the gradient would then have
        // nothing to draw.
        ASSERT_TRUE(spans::AsCornerGradient(v, 4, indices, 6, gradient));

        Reference ref;
        ref.Clip(c.clipped ? &CLIP : nullptr);
        SDL_Vertex sv[4];
        for (int i = 0; i < 4; ++i) {
            // Adding 0.5 before the cast rounds to the nearest level, so 128 / 255 comes back as
            // 128 and not 127.
            sv[i] = {{v[i].position.x, v[i].position.y},
                     {static_cast<Uint8>(v[i].color.r * 255 + 0.5f),
                      static_cast<Uint8>(v[i].color.g * 255 + 0.5f),
                      static_cast<Uint8>(v[i].color.b * 255 + 0.5f),
                      static_cast<Uint8>(v[i].color.a * 255 + 0.5f)},
                     {0, 0}};
        }
        // Uses the same indices as the recognised gradient, so both sides are cut along the same
        // diagonal.
        SDL_RenderGeometry(ref.renderer, nullptr, sv, 4, indices, 6);
        std::vector<std::uint32_t> pixels;
        spans::FillGradient(ref.Spans(pixels, c.clipped ? &CLIP : nullptr), gradient);
        EXPECT_LE(ref.MaxDifference(pixels), 2);
    }
}

TEST(SpanRasterTest, OnlyUprightRectanglesOnWholePixelsAreCornerGradients) {
    const Rgba8 c{10, 20, 30, 255};
    // The counts are given apart from the arrays, so a case can pass fewer indices than the array
    // has room for.
    struct Case {
        const char* name;
        Vertex v[4];
        int indices[6];
        int vertexCount, indexCount;
        bool gradient;
    };
    // Each refused case breaks one condition. "turned" has whole-pixel corners but slanted sides;
    // the overlapping pair shares the left side where a diagonal is needed; "a corner twice"
    // leaves bottom-right uncovered; index 4 is past the last of four vertices, 3; and "flat" has
    // no height. Accepting one of these would paint a full rectangle where the triangles do not
    // form one.
    const Case cases[] = {
        {"upright",
         {V(0, 10, c), V(0, 0, c), V(10, 0, c), V(10, 10, c)},
         {0, 1, 2, 2, 3, 0},
         4,
         6,
         true},
        {"off whole pixels",
         {V(0, 10.5f, c), V(0, 0, c), V(10, 0, c), V(10, 10.5f, c)},
         {0, 1, 2, 2, 3, 0},
         4,
         6,
         false},
        {"turned",
         {V(5, 0, c), V(10, 5, c), V(5, 10, c), V(0, 5, c)},
         {0, 1, 2, 2, 3, 0},
         4,
         6,
         false},
        {"sharing a side, overlapping",
         {V(0, 10, c), V(0, 0, c), V(10, 0, c), V(10, 10, c)},
         {0, 1, 2, 0, 1, 3},
         4,
         6,
         false},
        {"a corner twice",
         {V(0, 10, c), V(0, 0, c), V(10, 0, c), V(0, 0, c)},
         {0, 1, 2, 2, 3, 0},
         4,
         6,
         false},
        {"a vertex that is not there",
         {V(0, 10, c), V(0, 0, c), V(10, 0, c), V(10, 10, c)},
         {0, 1, 2, 2, 4, 0},
         4,
         6,
         false},
        {"one triangle",
         {V(0, 10, c), V(0, 0, c), V(10, 0, c), V(10, 10, c)},
         {0, 1, 2},
         4,
         3,
         false},
        {"flat",
         {V(0, 0, c), V(0, 0, c), V(10, 0, c), V(10, 0, c)},
         {0, 1, 2, 2, 3, 0},
         4,
         6,
         false},
    };
    for (const Case& k : cases) {
        spans::CornerGradient out;
        // Only the verdict is compared; what a refused shape leaves in the output is not checked.
        EXPECT_EQ(spans::AsCornerGradient(k.v, k.vertexCount, k.indices, k.indexCount, out),
                  k.gradient)
            << k.name;
    }
}

}  // namespace
