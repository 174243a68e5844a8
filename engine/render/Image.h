#pragma once
// Pictures in memory: 8-bit RGBA pixels, straight alpha, rows top to bottom.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::render {

struct Image {
    int width = 0;
    int height = 0;
    // One 0xAABBGGRR word per pixel (R, G, B, A bytes in memory order).
    std::vector<std::uint32_t> pixels;

    Image() = default;
    Image(int w, int h, std::uint32_t fill = 0);
    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void Set(int x, int y, std::uint32_t p) { pixels[static_cast<std::size_t>(y) * width + x] = p; }
    Color ColorAt(int x, int y) const;
    // Blends `c` with the given coverage over the pixel (source-over).
    void Blend(int x, int y, Color c, float coverage);
    void FillRect(int x, int y, int w, int h, Color c);
};

std::uint32_t PackRgba(Color c);
Color UnpackRgba(std::uint32_t p);

// Loads a PNG or JPEG file. On failure writes one log line naming the file and the
// reason, and returns false (`out` is left as it was).
bool LoadImageFile(const std::string& path, Image& out);
// Decodes PNG or JPEG bytes already in memory.
bool DecodeImage(const std::vector<std::uint8_t>& bytes, Image& out, const std::string& what);
// Writes a PNG; false (and a log line) when it cannot.
bool SavePng(const Image& image, const std::string& path);

// The picture shown where a picture could not be read: grey with a red cross, so a
// missing file is seen at once rather than leaving a hole.
Image PlaceholderImage(int width = 64, int height = 64);

// Anti-aliased shapes made at the size they are drawn, for sharp edges on any screen.
Image RoundedRectMask(int radius);  // (2r+2) square, white, 9-sliced by the caller
Image RingMask(int diameter, int thickness);
Image CircleMask(int diameter);

// Finds a file of the bundled content ("fonts/DejaVuSans.ttf"): NUV_CONTENT_DIR, then
// ./content, then content beside or above the program. Empty when not found.
std::string FindContentFile(const std::string& relative);

}  // namespace engine::render
