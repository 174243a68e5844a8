#pragma once
// The headless surface's common draws done row by row in our own code: solid fills,
// copies of a texture at its own size (tinted, blended) and upright rectangles whose
// corners have their own colours (two vertex-coloured triangles). The software blitter
// does the same draws through general per-pixel paths, a temporary surface per
// triangle and cache-bypassing stores; the arithmetic here is its blend arithmetic,
// so a pixel drawn here is the pixel it would have drawn (gradients within a level).
#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine::render::spans {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// Whole pixels: x, y of the top-left corner and the size.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

PixelRect Intersect(const PixelRect& a, const PixelRect& b);

// 0xAARRGGBB words, rows `pitch` words apart; nothing is drawn outside `clip`.
struct ArgbCanvas {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
    PixelRect clip;
};

// Straight alpha: `blend` draws source-over, otherwise the colour replaces the pixels.
void Fill(const ArgbCanvas& canvas, const PixelRect& rect, Rgba8 color, bool blend);

// Blends the `from` part of a picture of 0xAABBGGRR words (`pitch` words a row,
// `width` × `height`) with its top-left at (`toX`, `toY`), each pixel multiplied by `tint`.
struct RgbaPicture {
    const std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0, height = 0;
};
void CopyBlended(const ArgbCanvas& canvas, const RgbaPicture& picture, PixelRect from, int toX,
                 int toY, Rgba8 tint);

// An upright rectangle on whole pixels cut along one diagonal into two triangles,
// each coloured by its own three corners.
struct CornerGradient {
    PixelRect rect;
    struct Triangle {
        Vector2 p[3];
        Rgba8 c[3];
    } triangles[2];
    bool opaque = true;
};
// True (and `out` set) when the triangles are such a rectangle.
bool AsCornerGradient(const Vertex* vertices, int vertexCount, const int* indices, int indexCount,
                      CornerGradient& out);
// Drawn source-over (the triangles' own blending); opaque ones replace the pixels.
void FillGradient(const ArgbCanvas& canvas, const CornerGradient& gradient);

}  // namespace engine::render::spans
