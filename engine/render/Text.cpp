/*
 * Lays styled UTF-8 runs out in lines and draws them into a picture. One layout pass cuts the runs
 * into words, spaces and newlines, measures them with cached fonts and places them; measuring
 * stops there, while rendering goes on to draw the words, so both agree on where lines break.
 * Fonts open on first use, one per face and size, and a face that cannot be opened gets made-up
 * metrics, so its text is laid out the same way and drawn as hollow boxes.
 */
#include "engine/render/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/platform/Log.h"

namespace engine::render {

namespace {
FontLibrary* g_current = nullptr;

// Skips bytes of the form 10xxxxxx, which UTF-8 uses only for the later bytes of a character, so
// the two bytes C3 A9 count as one.
int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char ch : s) {
        n += (ch & 0xC0) != 0x80;
    }
    return n;
}
}  // namespace

// Owns the font. The metrics are filled in even when the font is null, so Layout can read them
// without a test.
struct FontLibrary::FontHandle {
    TTF_Font* font = nullptr;  // null: drawn as boxes
    float size = 0;
    float ascent = 0;
    float lineSkip = 0;
    ~FontHandle() {
        if (font) {
            TTF_CloseFont(font);
        }
    }
};

// The smallest unit placed: one word, one space or one newline. The run index gives its font and
// colour when drawing.
struct FontLibrary::Piece {
    int run = 0;
    std::string text;
    float width = 0;
    bool space = false;
    bool newline = false;
    float x = 0;  // placed position within its line
};

struct FontLibrary::Line {
    std::size_t first = 0, last = 0;  // pieces [first, last)
    float width = 0;
    float ascent = 0;
    float height = 0;
};

FontLibrary* FontLibrary::Current() {
    return g_current;
}
void FontLibrary::SetCurrent(FontLibrary* library) {
    g_current = library;
}

FontLibrary::FontLibrary(std::string regularPath, std::string boldPath)
    : paths_{std::move(regularPath), std::move(boldPath)} {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("The font engine could not start: ") + TTF_GetError() +
                   "; text is drawn as boxes");
    } else {
        initialized_ = true;
    }
    std::error_code ec;
    regularOk_ = initialized_ && std::filesystem::is_regular_file(paths_[0], ec);
    boldOk_ = initialized_ && std::filesystem::is_regular_file(paths_[1], ec);
}

std::unique_ptr<FontLibrary> FontLibrary::Bundled() {
    std::string regular = FindContentFile("fonts/DejaVuSans.ttf");
    std::string bold = FindContentFile("fonts/DejaVuSans-Bold.ttf");
    return std::make_unique<FontLibrary>(regular.empty() ? "content/fonts/DejaVuSans.ttf" : regular,
                                         bold.empty() ? "content/fonts/DejaVuSans-Bold.ttf" : bold);
}

FontLibrary::~FontLibrary() {
    // Fonts opened from memory go on reading faceBytes_, so they are closed while it still exists.
    fonts_.clear();
    if (g_current == this) {
        g_current = nullptr;
    }
    // TTF stays initialised: other libraries (and tests) may share it.
}

// Never returns null, though the handle's font may be. Failed openings are cached too, so they are
// not retried for that size. Handles stay valid until the library is destroyed, because no entry
// is removed earlier.
FontLibrary::FontHandle* FontLibrary::Get(bool bold, int size) {
    size = std::clamp(size, 4, 400);
    auto& slot = fonts_[{bold ? 1 : 0, size}];
    if (slot) {
        return slot.get();
    }
    slot = std::make_unique<FontHandle>();
    slot->size = static_cast<float>(size);
    const int face = bold ? 1 : 0;
    if (initialized_) {
        if (!faceRead_[face]) {
            faceRead_[face] = true;
            std::ifstream in(paths_[face], std::ios::binary | std::ios::ate);
            const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1;
            if (length > 0) {
                faceBytes_[face].resize(static_cast<std::size_t>(length));
                in.seekg(0);
                if (!in.read(reinterpret_cast<char*>(faceBytes_[face].data()), length)) {
                    faceBytes_[face].clear();
                }
            }
        }
        const auto& bytes = faceBytes_[face];
        // SDL_RWFromConstMem does not copy, so the buffer must stay unchanged while the font is
        // open. The 1 hands over the stream, not the bytes.
        slot->font =
            bytes.empty()
                ? TTF_OpenFont(paths_[face].c_str(), size)
                : TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                                 1, size);
    }
    if (slot->font) {
        TTF_SetFontHinting(slot->font, TTF_HINTING_LIGHT);
        slot->ascent = static_cast<float>(TTF_FontAscent(slot->font));
        slot->lineSkip = static_cast<float>(TTF_FontLineSkip(slot->font));
    } else {
        if (!reported_[face]) {
            reported_[face] = true;
            Log::Error("Font missing or unreadable: " + paths_[face] + " (" +
                       (initialized_ ? TTF_GetError() : "no font engine") +
                       "); its text is drawn as boxes");
        }
        (face ? boldOk_ : regularOk_) = false;
        slot->ascent = std::round(static_cast<float>(size) * 0.95f);
        slot->lineSkip = std::round(static_cast<float>(size) * 1.2f);
    }
    return slot.get();
}

// Without a font each character takes 0.6 of the size, rounded: three characters at size 20 take
// 36 pixels. Render steps its boxes by the same rounded amount, so the two must change together.
float FontLibrary::Advance(FontHandle* font, const std::string& text, float size) {
    if (text.empty()) {
        return 0;
    }
    if (!font->font) {
        return std::round(size * 0.6f) * static_cast<float>(CodePoints(text));
    }
    int w = 0, h = 0;
    TTF_SizeUTF8(font->font, text.c_str(), &w, &h);
    return static_cast<float>(w);
}

// Appends to pieces and lines, which must arrive empty because the first line starts at index 0.
// Metrics are replaced.
void FontLibrary::Layout(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                         std::vector<Piece>& pieces, std::vector<Line>& lines,
                         TextMetrics& metrics) {
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        std::size_t i = 0;
        while (i < t.size()) {
            Piece p;
            p.run = static_cast<int>(r);
            if (t[i] == '\n') {
                p.newline = true;
                ++i;
            } else if (t[i] == ' ' || t[i] == '\t') {
                p.space = true;
                p.text = " ";
                ++i;
            } else {
                std::size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != '\t' && t[j] != '\n') {
                    ++j;
                }
                // The end of a run also ends a word, so two adjoining runs give two pieces even
                // without a space, and a line may break between them.
                p.text = t.substr(i, j - i);
                i = j;
            }
            FontHandle* f = Get(runs[r].bold, static_cast<int>(std::lround(runs[r].size)));
            p.width = Advance(f, p.text, runs[r].size);
            pieces.push_back(std::move(p));
        }
    }
    // Spaces and newlines count towards the height too. The fallback run matters for a line
    // without pieces, which would otherwise have no height.
    auto lineMetrics = [&](Line& line, int fallbackRun) {
        for (std::size_t k = line.first; k < line.last; ++k) {
            const TextRun& run = runs[static_cast<std::size_t>(pieces[k].run)];
            FontHandle* f = Get(run.bold, static_cast<int>(std::lround(run.size)));
            line.ascent = std::max(line.ascent, f->ascent);
            line.height = std::max(line.height, f->lineSkip * options.lineSpacing);
        }
        if (line.height == 0 && fallbackRun >= 0) {
            const TextRun& run = runs[static_cast<std::size_t>(fallbackRun)];
            FontHandle* f = Get(run.bold, static_cast<int>(std::lround(run.size)));
            line.ascent = f->ascent;
            line.height = f->lineSkip * options.lineSpacing;
        }
    };
    Line line;
    float x = 0;
    bool hasWord = false;
    auto close = [&](std::size_t end, int fallbackRun) {
        line.last = end;
        // Trailing spaces take no room.
        float w = 0;
        for (std::size_t k = line.first; k < line.last; ++k) {
            if (!pieces[k].space && !pieces[k].newline) {
                w = pieces[k].x + pieces[k].width;
            }
        }
        line.width = w;
        lineMetrics(line, fallbackRun);
        lines.push_back(line);
        line = Line{};
        line.first = end;
        x = 0;
        hasWord = false;
    };
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        Piece& p = pieces[k];
        if (p.newline) {
            // The newline belongs to the line it ends, so a blank line takes its height from the
            // newline's run.
            close(k + 1, p.run);
            continue;
        }
        // With maxWidth 100, the pen at 70 and a word 40 wide, 110 exceeds 100.5 and the word
        // starts a new line. A line without a word yet is not broken, so a word wider than the
        // limit stays whole and sticks out.
        if (!p.space && hasWord && options.maxWidth > 0 && x + p.width > options.maxWidth + 0.5f) {
            close(k, p.run);
        }
        // A width break falls just before a word, so the spaces dropped here are those after a
        // newline. x stays at 0, so a whole row of them vanishes. The first line keeps its leading
        // spaces.
        if (p.space && !hasWord && !lines.empty() && x == 0) {
            p.width = 0;  // no leading space on a wrapped line
        }
        p.x = x;
        x += p.width;
        hasWord = hasWord || !p.space;
    }
    // Empty input still gives one line, and a final newline gives a blank line after it, so "a"
    // plus a newline has two. pieces.back() is reached only when a line was closed, which means
    // there are pieces.
    if (line.first < pieces.size() || lines.empty() || pieces.back().newline) {
        close(pieces.size(), runs.empty() ? -1 : static_cast<int>(runs.size()) - 1);
    }
    metrics = {};
    for (const Line& l : lines) {
        metrics.width = std::max(metrics.width, l.width);
        metrics.height += l.height;
    }
    metrics.width = std::ceil(metrics.width);
    metrics.height = std::ceil(metrics.height);
    metrics.lines = static_cast<int>(lines.size());
}

TextMetrics FontLibrary::Measure(const std::vector<TextRun>& runs,
                                 const TextLayoutOptions& options) {
    std::vector<Piece> pieces;
    std::vector<Line> lines;
    TextMetrics m;
    Layout(runs, options, pieces, lines, m);
    return m;
}

Image FontLibrary::Render(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                          TextMetrics* metrics) {
    std::vector<Piece> pieces;
    std::vector<Line> lines;
    TextMetrics m;
    Layout(runs, options, pieces, lines, m);
    if (metrics) {
        *metrics = m;
    }
    // With a limit set, lines are aligned within the full limit and not just the widest line; an
    // overlong word widens the picture further.
    const float boxWidth = options.maxWidth > 0 ? std::max(options.maxWidth, m.width) : m.width;
    Image img(static_cast<int>(std::ceil(boxWidth)), static_cast<int>(m.height));
    if (img.Empty()) {
        return img;
    }
    float y = 0;
    for (const Line& line : lines) {
        float offset = 0;
        if (options.align == TextAlign::Center) {
            offset = std::floor((boxWidth - line.width) * 0.5f);
        } else if (options.align == TextAlign::Right) {
            offset = boxWidth - line.width;
        }
        for (std::size_t k = line.first; k < line.last; ++k) {
            const Piece& p = pieces[k];
            if (p.space || p.newline || p.text.empty()) {
                continue;
            }
            const TextRun& run = runs[static_cast<std::size_t>(p.run)];
            FontHandle* f = Get(run.bold, static_cast<int>(std::lround(run.size)));
            const int ox = static_cast<int>(std::lround(offset + p.x));
            // Puts all fonts on one baseline: in a line of ascent 28, a font of ascent 14 starts
            // 14 pixels lower.
            const int oy = static_cast<int>(std::lround(y + line.ascent - f->ascent));
            if (!f->font) {
                // A visible stand-in per character: a hollow box.
                const int bw = static_cast<int>(std::round(run.size * 0.6f));
                const int bh = static_cast<int>(std::round(run.size * 0.8f));
                const int top = oy + static_cast<int>(f->ascent) - bh;
                for (int c = 0; c < CodePoints(p.text); ++c) {
                    // At size 20 the boxes are 12 pixels apart and each outline is 10 wide,
                    // leaving a pixel free on either side.
                    const int bx = ox + c * bw + 1;
                    img.FillRect(bx, top, bw - 2, 1, run.color);
                    img.FillRect(bx, top + bh - 1, bw - 2, 1, run.color);
                    img.FillRect(bx, top, 1, bh, run.color);
                    img.FillRect(bx + bw - 3, top, 1, bh, run.color);
                }
                continue;
            }
            SDL_Surface* s =
                TTF_RenderUTF8_Blended(f->font, p.text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) {
                continue;
            }
            // Only the coverage is read, straight from the glyphs' own 32-bit surface.
            if (s->format->BytesPerPixel != 4 || s->format->Amask == 0) {
                SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(s);
                s = converted;
                if (!s) {
                    continue;
                }
            }
            SDL_LockSurface(s);
            const std::uint32_t amask = s->format->Amask;
            const int ashift = s->format->Ashift;
            // The top byte is cleared to make room for the alpha worked out per pixel.
            const std::uint32_t rgb = PackRgba(run.color.WithAlpha(1)) & 0x00FFFFFFu;
            for (int yy = 0; yy < s->h; ++yy) {
                const int ty = oy + yy;
                if (ty < 0 || ty >= img.height) {
                    continue;
                }
                const auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(s->pixels) +
                    static_cast<std::ptrdiff_t>(yy) * s->pitch);
                for (int xx = 0; xx < s->w; ++xx) {
                    const std::uint32_t a8 = (row[xx] & amask) >> ashift;
                    const int tx = ox + xx;
                    if (a8 == 0 || tx < 0 || tx >= img.width) {
                        continue;
                    }
                    const float cov = static_cast<float>(a8) / 255.0f;
                    // With a run alpha of 0.5, coverage 128 is stored as alpha 64. Pixels already
                    // drawn on need the full blend.
                    if (img.At(tx, ty) >> 24 == 0) {
                        // Over nothing the blend is the run's colour at the coverage.
                        const auto alpha = static_cast<std::uint32_t>(
                            std::lround(std::clamp(run.color.a * cov, 0.0f, 1.0f) * 255.0f));
                        if (alpha != 0) {
                            img.Set(tx, ty, rgb | alpha << 24);
                        }
                    } else {
                        img.Blend(tx, ty, run.color, cov);
                    }
                }
            }
            SDL_UnlockSurface(s);
            SDL_FreeSurface(s);
        }
        // y keeps its fraction and is rounded only when a word is placed, so rounding errors do
        // not build up.
        y += line.height;
    }
    return img;
}

}  // namespace engine::render
