/*
 * Moves pictures between files, memory and pixel arrays, and computes white shape masks whose
 * alpha is the coverage of each pixel. Files and byte buffers are both decoded to an SDL surface,
 * which FromSurface converts to the RGBA layout of Image; SavePng goes the other way. The masks
 * measure the distance from each pixel centre to a circle centre, turn it into coverage with
 * DiscCoverage and write it with Blend. Failures are reported through return values, and the
 * output image is assigned only after a conversion has succeeded.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/platform/Log.h"

namespace engine::render {

namespace {

// Clamps first, so values outside 0..1 saturate and do not wrap; 0.5 becomes 127.5 and rounds to
// 128.
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Converts to RGBA bytes, trying a direct conversion first and a temporary surface if that is
// ruled out or fails. The caller keeps ownership of `loaded` and frees it in either case.
bool FromSurface(SDL_Surface* loaded, Image& out) {
    // Straight into the image's own pixels: one copy of a large picture fewer, in
    // time and in peak memory. Palette pictures go the long way.
    if (!SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && !SDL_MUSTLOCK(loaded)) {
        Image img(loaded->w, loaded->h);
        if (SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels,
                              loaded->pitch, SDL_PIXELFORMAT_RGBA32, img.pixels.data(),
                              img.width * 4) == 0) {
            out = std::move(img);
            return true;
        }
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        return false;
    }
    Image img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::memcpy(&img.pixels[static_cast<std::size_t>(y) * img.width], row,
                    static_cast<std::size_t>(img.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    out = std::move(img);
    return true;
}

// Coverage of a pixel by a disc, from its distance to the edge (one-pixel ramp).
float DiscCoverage(float dist, float radius) {
    // For radius 8 the coverage is 1 up to distance 7.5, 0.5 at 8 and 0 from 8.5 on.
    return std::clamp(radius - dist + 0.5f, 0.0f, 1.0f);
}

}  // namespace

// Negative sizes become 0. The pixel count uses the clamped members, which works because width and
// height are declared before pixels and so are initialised first.
Image::Image(int w, int h, std::uint32_t fill)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      pixels(static_cast<std::size_t>(width) * height, fill) {}

// Red goes in the lowest byte, so opaque red packs to 0xFF0000FF. UnpackRgba reverses this, and a
// byte survives the round trip unchanged.
std::uint32_t PackRgba(Color c) {
    return static_cast<std::uint32_t>(ToByte(c.r)) | static_cast<std::uint32_t>(ToByte(c.g)) << 8 |
           static_cast<std::uint32_t>(ToByte(c.b)) << 16 |
           static_cast<std::uint32_t>(ToByte(c.a)) << 24;
}

Color UnpackRgba(std::uint32_t p) {
    return {static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>((p >> 8) & 0xFF) / 255.0f,
            static_cast<float>((p >> 16) & 0xFF) / 255.0f,
            static_cast<float>((p >> 24) & 0xFF) / 255.0f};
}

Color Image::ColorAt(int x, int y) const {
    return UnpackRgba(At(x, y));
}

// Pixels outside the image are ignored, unlike in At and Set, which do not check their
// coordinates.
void Image::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    const float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) {
        return;
    }
    const Color d = ColorAt(x, y);
    const float oa = sa + d.a * (1 - sa);
    if (oa <= 0) {
        return;
    }
    // Alpha is straight, so the weighted sum is divided by the resulting alpha. Half-covered white
    // over a fully transparent pixel stays pure white with alpha 128; without the division it
    // would turn grey.
    auto mix = [&](float s, float dv) { return (s * sa + dv * d.a * (1 - sa)) / oa; };
    Set(x, y, PackRgba({mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), oa}));
}

// Overwrites pixels, alpha included, without blending. The rectangle is cut to the image: x = -2
// with w = 5 fills columns 0 to 2.
void Image::FillRect(int x, int y, int w, int h, Color c) {
    const std::uint32_t p = PackRgba(c);
    for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy) {
        for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) {
            Set(xx, yy, p);
        }
    }
}

bool LoadImageFile(const std::string& path, Image& out) {
    std::error_code ec;
    // The error_code overload reports a failed lookup as false and does not throw.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Picture not found: " + path);
        return false;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("Picture could not be decoded: " + path + " (" + IMG_GetError() + ")");
        return false;
    }
    const bool ok = FromSurface(loaded, out);
    SDL_FreeSurface(loaded);
    if (!ok) {
        Log::Error("Picture could not be converted: " + path + " (" + SDL_GetError() + ")");
    }
    return ok;
}

bool DecodeImage(const std::vector<std::uint8_t>& bytes, Image& out, const std::string& what) {
    if (bytes.empty()) {
        Log::Error("Picture could not be decoded: " + what + " (no bytes)");
        return false;
    }
    // The stream reads `bytes` in place without copying. The 1 passed to IMG_Load_RW makes it
    // close the stream, even when decoding fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        Log::Error("Picture could not be decoded: " + what + " (" + IMG_GetError() + ")");
        return false;
    }
    const bool ok = FromSurface(loaded, out);
    SDL_FreeSurface(loaded);
    return ok;
}

bool SavePng(const Image& image, const std::string& path) {
    if (image.Empty()) {
        Log::Error("Screenshot not written, the picture is empty: " + path);
        return false;
    }
    // The surface borrows the image's pixels, so `image` must outlive it, and SDL_FreeSurface
    // leaves them alone. The const_cast is there because SDL takes a non-const pointer; saving
    // only reads.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(image.pixels.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Screenshot not written: " + path + " (" + SDL_GetError() + ")");
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Screenshot not written: " + path + " (" + IMG_GetError() + ")");
        return false;
    }
    return true;
}

Image PlaceholderImage(int width, int height) {
    Image img(width, height, PackRgba(Color::FromHex(0xD0D5DD)));
    const Color red = Color::FromHex(0xE0453A);
    // At 64 by 64, t is 4 and k runs from -2 to 2, so each stroke is five pixels wide.
    const int t = std::max(2, std::min(width, height) / 16);
    for (int y = 0; y < height; ++y) {
        const float fx =
            static_cast<float>(y) * static_cast<float>(width) / static_cast<float>(height);
        for (int k = -t / 2; k <= t / 2; ++k) {
            // Clamped because the strokes overhang the sides near the corners and Set does no
            // bounds check.
            img.Set(std::clamp(static_cast<int>(fx) + k, 0, width - 1), y, PackRgba(red));
            img.Set(std::clamp(width - 1 - static_cast<int>(fx) + k, 0, width - 1), y,
                    PackRgba(red));
        }
    }
    return img;
}

// Builds four quarter discs around a two-pixel cross that can be stretched. For radius 8 the size
// is 18 and the corner centres lie at 8 and 10; pixel centres 8.5 and 9.5 are their own nearest
// centre on that axis, so straight edges get full coverage.
Image RoundedRectMask(int radius) {
    radius = std::max(radius, 1);
    const int size = 2 * radius + 2;
    Image img(size, size);
    const float r = static_cast<float>(radius);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance from the nearest corner centre, inside the corner squares only.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float cx =
                px < r ? r
                       : (px > static_cast<float>(size) - r ? static_cast<float>(size) - r : px);
            const float cy =
                py < r ? r
                       : (py > static_cast<float>(size) - r ? static_cast<float>(size) - r : py);
            const float dist = std::hypot(px - cx, py - cy);
            img.Blend(x, y, Color::White(), DiscCoverage(dist, r));
        }
    }
    return img;
}

// Coverage is the outer disc times what lies outside the inner one. Diameter 16 with thickness 3
// gives an inner radius of 5, so the band is solid from distance 5.5 to 7. A thickness above the
// radius by half a pixel or more leaves no hole.
Image RingMask(int diameter, int thickness) {
    diameter = std::max(diameter, 2);
    Image img(diameter, diameter);
    const float r = static_cast<float>(diameter) * 0.5f;
    const float inner = r - static_cast<float>(thickness);
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            const float dist =
                std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            const float cov = DiscCoverage(dist, r - 0.5f) * (1.0f - DiscCoverage(dist, inner));
            img.Blend(x, y, Color::White(), cov);
        }
    }
    return img;
}

Image CircleMask(int diameter) {
    diameter = std::max(diameter, 2);
    Image img(diameter, diameter);
    const float r = static_cast<float>(diameter) * 0.5f;
    for (int y = 0; y < diameter; ++y) {
        for (int x = 0; x < diameter; ++x) {
            const float dist =
                std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            // The radius is reduced by half a pixel so that the ramp ends at the image's edge: for
            // diameter 16 it falls from 1 at distance 7 to 0 at 8.
            img.Blend(x, y, Color::White(), DiscCoverage(dist, r - 0.5f));
        }
    }
    return img;
}

// Collects candidate roots in order of priority and returns the first one that holds the file, so
// an earlier root hides later ones.
std::string FindContentFile(const std::string& relative) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> roots;
    if (const char* env = std::getenv("NUV_CONTENT_DIR"); env && *env) {
        roots.emplace_back(env);
    }
    roots.emplace_back(fs::current_path(ec) / "content");
    if (char* base = SDL_GetBasePath()) {
        fs::path p(base);
        SDL_free(base);
        // SDL's base path ends in a separator, which parent_path strips here; otherwise the first
        // step up would only remove the separator.
        if (!p.has_filename()) {
            p = p.parent_path();
        }
        // Installed: PREFIX/bin/program finds PREFIX/share/nuvquiz.
        roots.push_back(p.parent_path() / "share" / "nuvquiz");
        // Tries the program's directory and up to three above it: /a/b/bin gives /a/b/bin/content,
        // /a/b/content, /a/content and /content.
        for (int up = 0; up < 4 && !p.empty(); ++up) {
            roots.push_back(p / "content");
            p = p.parent_path();
        }
    }
    for (const auto& root : roots) {
        const fs::path candidate = root / relative;
        if (fs::is_regular_file(candidate, ec)) {
            return candidate.string();
        }
    }
    return {};
}

}  // namespace engine::render
