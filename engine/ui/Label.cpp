/*
 * Fits, renders and draws a block of text. ApplyLayout calls FitSize, which picks the font size
 * and any shortened text, and may then resize the node; Draw renders the result into a picture and
 * puts it on screen as one quad. Both steps compare their inputs with those of the last run, so an
 * unchanged label is neither fitted nor rendered again. Sizes are in points on the node side and
 * in output pixels on the font side, with scale converting between them.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

namespace {

// Accepts # with six or eight hex digits and leaves out untouched on failure, so a malformed tag
// cannot alter the caller's colour.
bool ParseHexColor(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) {
        return false;
    }
    if (s[0] != '#') {
        return false;
    }
    // strtoul alone would accept a sign, spaces or trailing junk, so each digit is checked first.
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) {
            return false;
        }
    }
    const unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
    if (s.size() == 7) {
        out = Color::FromHex(static_cast<unsigned>(v));
    } else {
        // With eight digits the low byte is the opacity: #FF000080 gives colour FF0000 at 128/255,
        // about 0.5.
        out = Color::FromHex(static_cast<unsigned>(v >> 8), static_cast<float>(v & 0xFF) / 255.0f);
    }
    return true;
}

}  // namespace

std::vector<render::TextRun> ParseRichText(const std::string& text, const render::TextRun& base,
                                           bool* hasColorTags, float sizeScale) {
    // Each open tag pushes a full style and its closing tag pops it. "a<b>c</b>" gives the run "a"
    // in the base style and then "c" in bold. A tag that is unknown, malformed or closed out of
    // order stays in the text as ordinary characters.
    std::vector<render::TextRun> runs;
    // The base style stays at the bottom: kinds is one entry shorter, and a pop needs an entry
    // there, so back() is valid throughout.
    std::vector<render::TextRun> stack{base};
    std::vector<char> kinds;  // 'b', 'c', 's' for each open tag
    render::TextRun current = base;
    current.text.clear();
    if (hasColorTags) {
        *hasColorTags = false;
    }
    auto flush = [&] {
        if (!current.text.empty()) {
            runs.push_back(current);
            current.text.clear();
        }
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = text.substr(i + 1, close - i - 1);
                // Starting from the innermost style lets nested tags add up, such as a colour
                // inside bold.
                render::TextRun next = stack.back();
                char kind = 0;
                bool closing = false;
                if (tag == "b") {
                    next.bold = true;
                    kind = 'b';
                } else if (tag.rfind("color=", 0) == 0 &&
                           ParseHexColor(tag.substr(6), next.color)) {
                    kind = 'c';
                } else if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    const float v = std::strtof(tag.c_str() + 5, &end);
                    // The whole value must be a number above 0 and below 400; something like
                    // "12px" is refused because parsing stops before the end.
                    if (end && *end == '\0' && v > 0 && v < 400) {
                        next.size = v * sizeScale;
                        kind = 's';
                    }
                } else if (tag == "/b" || tag == "/color" || tag == "/size") {
                    const char want = tag[1] == 'b' ? 'b' : (tag[1] == 'c' ? 'c' : 's');
                    // Only the innermost open tag can be closed, so in "<b><size=20>x</b>" the
                    // "</b>" is shown as text.
                    if (!kinds.empty() && kinds.back() == want) {
                        closing = true;
                        kind = want;
                    }
                }
                if (kind != 0) {
                    // Text gathered so far belongs to the old style, so it must become a run
                    // before the style changes.
                    flush();
                    if (closing) {
                        kinds.pop_back();
                        stack.pop_back();
                    } else {
                        kinds.push_back(kind);
                        stack.push_back(next);
                        if (kind == 'c' && hasColorTags) {
                            *hasColorTags = true;
                        }
                    }
                    // Copying a style also copies its text field; putting back the flushed text
                    // keeps any text held in base from appearing again at each tag.
                    const std::string keep = current.text;
                    current = stack.back();
                    current.text = keep;
                    i = close + 1;
                    continue;
                }
            }
        }
        current.text += text[i];
        ++i;
    }
    flush();
    return runs;
}

namespace {
float textScale = 1.0f;
}

// The scale is shared by all labels. No label needs to be told of a change, because FitSize puts
// the scaled size in its key and so fits again.
void Label::SetTextScale(float scale) {
    // NaN fails both comparisons and lands on the default.
    textScale = scale >= MIN_TEXT_SCALE ? std::min(scale, MAX_TEXT_SCALE) : MIN_TEXT_SCALE;
}

float Label::TextScale() {
    return textScale;
}

Color ReadableTextOn(Color fill) {
    return fill.Luminance() < 0.5f ? Color::White() : Color::FromHex(0x1E2430);
}

void Label::SetText(std::string text) {
    // No dirty flag is needed, since FitSize and Draw compare the text with the copy they last
    // used.
    if (text != text_) {
        text_ = std::move(text);
    }
}

// Gathers the settings that decide a layout, so that equal keys with equal text can reuse a
// result. The text itself is compared separately, and the colour is filled in by Draw because it
// does not affect measuring.
Label::Key Label::MakeKey(float size, float width, float scale) const {
    Key k;
    k.size = size;
    k.bold = bold;
    k.rich = richText;
    // A label that takes its text's width never wraps, or it could only shrink.
    const bool wraps = wrap && autoSize != AutoSize::WidthAndHeight;
    k.wrap = wraps;
    k.align = align;
    // Whole output pixels, so 100.4 points at scale 2 give 200. Without wrapping the width is
    // stored as 0, and resizing the node does not force a new layout.
    k.widthPx = wraps ? static_cast<int>(std::floor(width * scale)) : 0;
    k.scale = scale;
    k.spacing = lineSpacing;
    return k;
}

// Remembers the last result alone, which is enough for a label asked about the same text again.
// The size is in points with the text scale already applied; the returned metrics are in output
// pixels.
render::TextMetrics Label::Measure(const std::string& text, float size, float width, float scale) {
    Key k = MakeKey(size, width, scale);
    if (k == measuredKey_ && text == measuredText_) {
        return measured_;
    }
    render::FontLibrary* fonts = render::FontLibrary::Current();
    measuredKey_ = k;
    measuredText_ = text;
    measured_ = {};
    if (!fonts) {
        return measured_;
    }
    render::TextRun base{"", bold, size * scale, Color::White()};
    // Sizes written in tags do not include the text scale yet, so the parser gets it along with
    // the output scale, while the base size needs only the latter.
    runs_ = richText ? ParseRichText(text, base, nullptr, scale * textScale)
                     : std::vector<render::TextRun>{{text, bold, size * scale, Color::White()}};
    render::TextLayoutOptions opt{static_cast<float>(k.widthPx), align, lineSpacing};
    measured_ = fonts->Measure(runs_, opt);
    return measured_;
}

bool Label::Overflows(const render::TextMetrics& m, Vector2 box, float scale) const {
    // Half a point of slack: the measure rounds to whole output pixels.
    if (m.height / scale > box.y + 0.5f) {
        return true;
    }
    // Wrapped text is broken to the box's width, so its height alone decides.
    const bool wraps = wrap && autoSize != AutoSize::WidthAndHeight;
    return !wraps && m.width / scale > box.x + 0.5f;
}

namespace {

// Byte offsets where the text may be cut: code point starts outside rich-text tags.
std::vector<std::size_t> CutPoints(const std::string& text, bool rich) {
    std::vector<std::size_t> cuts;
    bool inTag = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A "<" with no ">" after it is plain text and may be cut at. For "a<b>c" in rich text the
        // offsets are 0 and 4.
        if (rich && c == '<' && text.find('>', i) != std::string::npos) {
            inTag = true;
        }
        if (!inTag && (c & 0xC0) != 0x80) {
            cuts.push_back(i);
        }
        if (inTag && c == '>') {
            inTag = false;
        }
    }
    return cuts;
}

}  // namespace

// Searches by halves for the longest cut that fits with the ellipsis added, on the assumption that
// a longer cut takes no less room. usedSize_ must hold the final font size beforehand. A tag left
// open by the cut is harmless: its style runs to the end and covers the ellipsis.
void Label::CutToFit(Vector2 box, float scale) {
    static const std::string ELLIPSIS = "\u2026";
    const std::vector<std::size_t> cuts = CutPoints(text_, richText);
    // The largest count of kept cut points whose cut fits; the first cut point (0)
    // keeps nothing but the ellipsis, which is shown even when it alone overflows.
    std::size_t lo = 0, hi = cuts.size();
    auto cutAt = [&](std::size_t n) {
        std::string t = text_.substr(0, n < cuts.size() ? cuts[n] : text_.size());
        // Trailing spaces go first so the ellipsis sits right against the last word.
        while (!t.empty() && t.back() == ' ') {
            t.pop_back();
        }
        return t + ELLIPSIS;
    };
    while (lo < hi) {
        // Rounding up guarantees progress: with lo 3 and hi 4, rounding down would test 3 again
        // and lo would not move.
        const std::size_t mid = (lo + hi + 1) / 2;
        if (Overflows(Measure(cutAt(mid), usedSize_, box.x, scale), box, scale)) {
            hi = mid - 1;
        } else {
            lo = mid;
        }
    }
    ellipsisText_ = cutAt(lo);
}

// Settles usedSize_, textSize_ and ellipsisText_ for the current box and remembers every input, so
// later calls return early until one of them changes.
void Label::FitSize(const UINode& node, float scale) {
    const Vector2 box = node.size();
    const float scaled = fontSize * textScale;
    const Key key = MakeKey(scaled, box.x, scale);
    if (fitted_ && key == fitKey_ && box == fitBox_ && text_ == fitText_ &&
        minFontSize == fitMin_ && ellipsis == fitEllipsis_ && autoSize == fitAutoSize_) {
        return;
    }
    float size = scaled;
    // Text set larger than designed may always come back to its designed size.
    const float minimum = minFontSize > 0 ? minFontSize : (scaled > fontSize ? fontSize : 0);
    ellipsisText_.clear();
    render::TextMetrics m = Measure(text_, size, box.x, scale);
    // Shrinking applies to a fixed box; in the other modes the node takes its size from the text
    // instead.
    if (minimum > 0 && autoSize == AutoSize::None) {
        while (size > minimum && Overflows(m, box, scale)) {
            // Steps of two points, with the last one held at the minimum: a design size of 15 at
            // text scale 1.5 goes 22.5, 20.5, 18.5, 16.5, 15.
            size = std::max(minimum, size - 2);
            m = Measure(text_, size, box.x, scale);
        }
        // CutToFit measures with usedSize_, so it has to be set before the call and not just at
        // the end.
        usedSize_ = size;
        // Cutting needs an explicit minFontSize; a label that shrank merely because of the text
        // scale keeps its whole text.
        if (ellipsis && minFontSize > 0 && Overflows(m, box, scale)) {
            CutToFit(box, scale);
            m = Measure(ellipsisText_, size, box.x, scale);
        }
    }
    usedSize_ = size;
    textSize_ = {m.width / scale, m.height / scale};
    fitKey_ = key;
    fitBox_ = box;
    fitText_ = text_;
    fitMin_ = minFontSize;
    fitEllipsis_ = ellipsis;
    fitAutoSize_ = autoSize;
    // Without fonts nothing was measured: fit again once they are there.
    fitted_ = render::FontLibrary::Current() != nullptr;
}

void Label::ApplyLayout(UINode& node, float scale) {
    if (scale <= 0) {
        return;
    }
    FitSize(node, scale);
    if (autoSize == AutoSize::Height) {
        // Rounded up so the node is not smaller than its text. The changed box makes the next call
        // fit once more, but Measure then answers from memory because its key is the same.
        node.SetSize({node.size().x, std::ceil(textSize_.y)});
    } else if (autoSize == AutoSize::WidthAndHeight) {
        node.SetSize({std::ceil(textSize_.x), std::ceil(textSize_.y)});
    }
}

void Label::Draw(UIDrawContext& ctx, const UINode& node) {
    if (text_.empty() || ctx.scale <= 0) {
        return;
    }
    // A size of zero is taken to mean that no layout pass has fitted this label yet.
    if (usedSize_ == 0) {
        FitSize(node, ctx.scale);
    }
    const std::string& shown = shownText();
    const Rect r = node.localRect();
    Key key = MakeKey(usedSize_, r.width, ctx.scale);
    // The colour is drawn into the picture: the software renderer copies untinted
    // pictures several times faster than tinted ones.
    key.color = color.WithAlpha(1);
    // Drawn by another renderer before: the pixels went with that one's texture.
    if (!hasPicture_ || !(key == built_) || shown != builtText_ ||
        !picture_.DrawableBy(ctx.batch.renderer())) {
        render::FontLibrary* fonts = render::FontLibrary::Current();
        if (!fonts) {
            return;
        }
        render::TextRun base{"", bold, usedSize_ * ctx.scale, key.color};
        // Uses the same scale factors as Measure, so the rendered text matches the size that was
        // fitted.
        auto runs = richText ? ParseRichText(shown, base, &colorTags_, ctx.scale * textScale)
                             : std::vector<render::TextRun>{base};
        if (!richText) {
            runs[0].text = shown;
        }
        render::TextLayoutOptions opt{static_cast<float>(key.widthPx), align, lineSpacing};
        render::TextMetrics m;
        picture_.SetImage(fonts->Render(runs, opt, &m));
        textSize_ = {m.width / ctx.scale, m.height / ctx.scale};
        built_ = key;
        builtText_ = shown;
        hasPicture_ = true;
        ++rebuilds_;
    }
    if (picture_.image().Empty()) {
        return;
    }
    // The picture is in output pixels; dividing by the scale gives points for placing it in the
    // node.
    const float w = static_cast<float>(picture_.width()) / ctx.scale;
    const float h = static_cast<float>(picture_.height()) / ctx.scale;
    float x = r.x;
    // Wrapped text was laid out with the box's width and alignment, so its picture starts at the
    // left edge; unwrapped text has width 0 there and is aligned here.
    if (!key.wrap) {
        if (align == render::TextAlign::Center) {
            x = r.x + (r.width - w) * 0.5f;
        } else if (align == render::TextAlign::Right) {
            x = r.xMax() - w;
        }
    }
    float y = r.y;
    if (verticalAlign == VerticalAlign::Middle) {
        y = r.y + (r.height - h) * 0.5f;
    } else if (verticalAlign == VerticalAlign::Bottom) {
        y = r.yMax() - h;
    }
    Vector2 corners[4] = {ctx.toScreen.Apply({x, y}), ctx.toScreen.Apply({x + w, y}),
                          ctx.toScreen.Apply({x + w, y + h}), ctx.toScreen.Apply({x, y + h})};
    if (ctx.toScreen.AxisAligned()) {
        // Whole pixels keep the glyphs crisp.
        const float sx = std::round(corners[0].x), sy = std::round(corners[0].y);
        const float pw = static_cast<float>(picture_.width()),
                    ph = static_cast<float>(picture_.height());
        // Snapping is limited to pictures drawn at about their own pixel width. A node scaled by
        // an animation fails this test and keeps its exact corners, so it still grows or shrinks
        // smoothly.
        if (std::fabs((corners[1].x - corners[0].x) - pw) < 1.5f) {
            corners[0] = {sx, sy};
            corners[1] = {sx + pw, sy};
            corners[2] = {sx + pw, sy + ph};
            corners[3] = {sx, sy + ph};
        }
    }
    // The colour is already in the pixels, so the tint carries opacity alone and a fade needs no
    // new picture.
    const Color tint = Color::White().WithAlpha(color.a * ctx.alpha);
    ctx.batch.Quad(picture_.GetTexture(ctx.batch.renderer()), corners, Rect{0, 0, 1, 1}, tint);
}

}  // namespace engine::ui
