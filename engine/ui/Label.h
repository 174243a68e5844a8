#pragma once
// A text label with the rich-text tags the screens use: <b>…</b>, <color=#RRGGBB>…
// </color> (or #RRGGBBAA) and <size=N>…</size>. Text is drawn at the output's pixel
// size, so it stays sharp at any window size; the picture is made again only when the
// text, its style or the output scale changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Picture.h"
#include "engine/render/Text.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class VerticalAlign { Top, Middle, Bottom };
enum class AutoSize { None, Height, WidthAndHeight };

// Splits tagged text into runs of one style; unknown or broken tags stay as text.
// <size=N> sizes are multiplied by `sizeScale` (points to output pixels).
std::vector<render::TextRun> ParseRichText(const std::string& text, const render::TextRun& base,
                                           bool* hasColorTags = nullptr, float sizeScale = 1.0f);

// Text colour for a fill: white on fills darker than mid-grey, else the text colour.
Color ReadableTextOn(Color fill);

class Label : public Graphic, public LayoutController {
public:
    Label() {
        raycastTarget = false;
        // Only drawn: the text is held once, in its texture, and not at all while
        // the label goes undrawn (made again when it shows).
        picture_.ReleasePixelsAfterUpload();
        picture_.LetGoWhenUnused();
    }

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // What is drawn: the text, or its start and "…" when it had to be cut to fit.
    const std::string& shownText() const { return ellipsisText_.empty() ? text_ : ellipsisText_; }

    float fontSize = 30;
    bool bold = false;
    bool richText = true;
    bool wrap = true;
    render::TextAlign align = render::TextAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    AutoSize autoSize = AutoSize::None;
    // When above 0, the size shrinks in steps of 2 down to this before the text
    // overflows the box: in height, and in width for a label that does not wrap.
    float minFontSize = 0;
    // With minFontSize: a text still too big at that size is cut, and ends in "…".
    bool ellipsis = false;
    float lineSpacing = 1.0f;

    // The player's text size setting, for every label: sizes are multiplied by it. A
    // label set larger than it was designed shrinks back toward its designed size (or
    // its own minimum) before it overflows, so layouts keep fitting.
    static constexpr float MIN_TEXT_SCALE = 1.0f;
    static constexpr float MAX_TEXT_SCALE = 1.5f;
    static void SetTextScale(float scale);
    static float TextScale();

    void ApplyLayout(UINode& node, float scale) override;
    void Draw(UIDrawContext& context, const UINode& node) override;
    // The text's size in points at the last layout or draw.
    Vector2 textSize() const { return textSize_; }
    float usedFontSize() const { return usedSize_; }
    // Times the picture was made (tests and benchmarks check the cache with it).
    int rebuildCount() const { return rebuilds_; }

private:
    // Everything but the text, which is compared separately to avoid copying it.
    struct Key {
        float size = 0;
        bool bold = false, rich = false, wrap = false;
        Color color;
        render::TextAlign align = render::TextAlign::Left;
        int widthPx = 0;
        float scale = 0, spacing = 1;
        friend bool operator==(const Key&, const Key&) = default;
    };
    Key MakeKey(float size, float width, float scale) const;
    render::TextMetrics Measure(const std::string& text, float size, float width, float scale);
    void FitSize(const UINode& node, float scale);
    bool Overflows(const render::TextMetrics& m, Vector2 box, float scale) const;
    // The longest start of the text that fits with "…" after it (empty when none is needed).
    void CutToFit(Vector2 box, float scale);

    std::string text_;
    std::string ellipsisText_;
    std::string builtText_, measuredText_;
    Key built_;
    bool hasPicture_ = false;
    bool colorTags_ = false;
    render::Picture picture_{render::Image{}};
    Vector2 textSize_;
    float usedSize_ = 0;
    int rebuilds_ = 0;
    // The last fit, so an unchanged label is not measured again every layout.
    Key fitKey_;
    std::string fitText_;
    Vector2 fitBox_;
    float fitMin_ = 0;
    AutoSize fitAutoSize_ = AutoSize::None;
    bool fitEllipsis_ = false, fitted_ = false;
    // Measurement cache for the fitting steps.
    Key measuredKey_;
    render::TextMetrics measured_;
    std::vector<render::TextRun> runs_;
};

}  // namespace engine::ui
