#pragma once
// Text through SDL_ttf: styled runs laid out in lines (word wrap, alignment) and drawn
// into a picture. Sizes are in output pixels; callers scale from canvas units.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine::render {

struct TextRun {
    std::string text;  // UTF-8
    bool bold = false;
    float size = 30;  // pixels
    Color color = Color::White();
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

enum class TextAlign { Left, Center, Right };

struct TextLayoutOptions {
    float maxWidth = 0;  // pixels; 0: no wrapping
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1.0f;  // multiple of the font's line height
};

struct TextMetrics {
    float width = 0;
    float height = 0;
    int lines = 0;
};

class FontLibrary {
public:
    // Regular and bold faces; missing files are reported once and drawn as boxes.
    FontLibrary(std::string regularPath, std::string boldPath);
    // The bundled DejaVu Sans faces, found with FindContentFile.
    static std::unique_ptr<FontLibrary> Bundled();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    TextMetrics Measure(const std::vector<TextRun>& runs, const TextLayoutOptions& options);
    // Lays out and draws the runs; the picture is exactly the measured size.
    Image Render(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                 TextMetrics* metrics = nullptr);
    bool ok(bool bold) const { return !bold ? regularOk_ : boldOk_; }

    // Process-wide library used by labels; set by the program (or a test).
    static FontLibrary* Current();
    static void SetCurrent(FontLibrary* library);

private:
    struct Piece;
    struct Line;
    struct FontHandle;
    FontHandle* Get(bool bold, int size);
    void Layout(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                std::vector<Piece>& pieces, std::vector<Line>& lines, TextMetrics& metrics);
    float Advance(FontHandle* font, const std::string& text, float size);

    std::string paths_[2];
    // Each face's file, read once: glyphs then load from memory, not by seeking in
    // the file for every one. Empty when the file could not be read.
    std::vector<std::uint8_t> faceBytes_[2];
    bool faceRead_[2] = {false, false};
    bool regularOk_ = false, boldOk_ = false;
    bool reported_[2] = {false, false};
    std::map<std::pair<int, int>, std::unique_ptr<FontHandle>> fonts_;
    bool initialized_ = false;
};

}  // namespace engine::render
