/*
 * Fills the personal development page each time it is enabled and builds its layout once. OnEnable
 * copies the share channels, held to [0, 1], into chartValues, which the radar chart reads through
 * pointers, then gathers the answered themes into lines_ and words the summary. The recycled list
 * is given only the number of lines and calls back BindRow to fill its rows.
 * BuildDevelopmentScreen wires the labels, chart and list, but leaves the share, theme and
 * answer-count channels null for the caller to set.
 */
#include "ui/UIPersonalDevelopment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UINode.h"
#include "framework/RequiredWires.h"
#include "quiz/QuestionThemes.h"
#include "ui/BackKey.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"
#include "widgets/ExpandingMesh.h"
#include "widgets/GraphCA.h"
#include "widgets/RecycledList.h"

namespace UI {

namespace {

// The finite test comes first because clamp lets NaN through, and converting NaN to int in Percent
// would be undefined. Infinity also becomes 0, not 1.
float Share(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Cuts the fraction off instead of rounding, so a share of 0.999 reads 99% and does not claim a
// full score.
std::string Percent(float share) {
    return std::to_string(static_cast<int>(std::trunc(Share(share) * 100.0f))) + "%";
}

// Gives an empty string for a missing channel, a zero value, an object that cannot be read as a
// theme and a theme without a name, so the caller has a single case to test.
std::string ThemeName(const IntPtrVar* var) {
    if (!var || var->Value() == 0) {
        return {};
    }
    try {
        const auto theme = var->Get<QuestionThemes::Theme>();
        return theme && theme->name ? *theme->name : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

void UIPersonalDevelopment::OnEnable() {
    RequireWires("UIPersonalDevelopment", {{"themeList", themeList}, {"strings", strings}});
    // shares[0] goes to chartValues[1], and so on, one position up. Label and chart get the same
    // held value, and a corner without a channel counts as 0.
    for (std::size_t i = 0; i < CORNERS; ++i) {
        const float v = Share(shares[i] ? shares[i]->Value() : 0.0f);
        chartValues[i + 1] = v;
        if (shareLabels[i]) {
            shareLabels[i]->SetText(Percent(v));
        }
    }
    // Rebuilt from nothing at each opening, so themes from the last visit do not appear twice.
    lines_.clear();
    if (themeList && themeList->Value() != 0) {
        try {
            if (const auto themes = themeList->Get<QuestionThemes>()) {
                for (const auto& t : themes->themes) {
                    // Null entries and themes with no answers are left out. A theme that has no
                    // name at all is listed by its guidString; a name that is present but empty
                    // stays empty.
                    if (t && t->total > 0) {
                        lines_.push_back({t->name.value_or(t->guidString), t->GetNormal()});
                    }
                }
            }
        } catch (const std::exception&) {
            // An exception can come after some lines were added; dropping them shows no list
            // instead of part of one.
            lines_.clear();
        }
    }
    // Depends on the answer counter, not on lines_. A missing counter counts as nothing answered.
    const bool answered = totalQuestionsAnswered && totalQuestionsAnswered->Value() > 0;
    if (noData) {
        noData->SetActive(!answered);
    }
    const std::string best = ThemeName(themeBest);
    const std::string worst = ThemeName(themeWorst);
    summary_.clear();
    if (strings) {
        // Without a best theme the worst is not mentioned either. When both names are equal, as
        // when a single theme is both best and worst, only the best is named.
        if (best.empty()) {
            summary_ = strings->Get("development.noThemes");
        } else if (worst.empty() || worst == best) {
            summary_ = strings->Format("development.best", {{"best", best}});
        } else {
            summary_ = strings->Format("development.bestWorst", {{"best", best}, {"worst", worst}});
        }
    }
    if (summary) {
        summary->SetText(summary_);
    }
    // The list reopens at its top. lines_ must be complete before SetCount, because BindRow looks
    // the themes up in it by index.
    if (themeRows) {
        if (themeRows->scroll) {
            themeRows->scroll->ScrollToTop();
        }
        themeRows->SetCount(lines_.size());
    }
}

const std::string& UIPersonalDevelopment::SummaryText() const {
    return summary_;
}

// slot picks the labels and bar of a reused row, index the theme now shown there. As a row may
// still hold another theme's values, name, share and bar are each written again.
void UIPersonalDevelopment::BindRow(std::size_t slot, std::size_t index) {
    if (slot >= rows.size() || index >= lines_.size()) {
        return;
    }
    const ThemeLine& line = lines_[index];
    if (rows[slot].name) {
        rows[slot].name->SetText(line.name);
    }
    if (rows[slot].share) {
        rows[slot].share->SetText(Percent(line.share));
    }
    if (rows[slot].bar) {
        rows[slot].bar->fillAmount = Share(line.share);
    }
}

// The strings and the state variable are kept by address, so both must outlive the page.
DevelopmentScreen BuildDevelopmentScreen(engine::SceneObject& screens, const Strings& strings,
                                         IntVar& coreState) {
    namespace ui = engine::ui;
    using namespace Kit;
    using engine::render::TextAlign;
    DevelopmentScreen s;
    engine::SceneObject& page = Page(screens, "PersonalDevelopment", effects::PageTone::PrimaryTop);
    s.page = &page;
    auto& screen = page.AddComponent<UIPersonalDevelopment>();
    screen.IDState = CoreState::PersonalDevelopment;
    screen.coreState = &coreState;
    screen.strings = &strings;
    s.screen = &screen;
    AddBack(page, screen, coreState, CoreState::Status, strings.Get("nav.back"));
    Text(page, "Title", MARGIN, 136, WIDTH, 56, strings.Get("development.title"), 40, true, TEXT,
         TextAlign::Center);

    // The chart in a card, each corner labelled in words with its share.
    engine::SceneObject& card = Card(page, "Chart", MARGIN, 208, WIDTH, 520);
    const float size = 300, cx = WIDTH / 2, cy = 260;
    // The backdrop has the same place and size as the graph and its ranges all at 1, so the part
    // left uncovered shows what is missing from a full score.
    engine::SceneObject& back = Node(card, "Back", cx - size / 2, cy - size / 2, size, size);
    auto& backMesh = back.AddComponent<ExpandingMesh>();
    backMesh.color = engine::Color::Lerp(BORDER, SURFACE, 0.3f);
    backMesh.range.fill(1.0f);
    engine::SceneObject& chartNode = Node(card, "Graph", cx - size / 2, cy - size / 2, size, size);
    auto& mesh = chartNode.AddComponent<ExpandingMesh>();
    mesh.color = engine::Color::Lerp(PRIMARY, SURFACE, 0.25f);
    auto& graph = chartNode.AddComponent<GraphCA>();
    graph.mesh = &mesh;
    graph.curve = engine::AnimationCurve::EaseOut(0, 0, 0.8f, 1);
    // The null entry keeps the indexes in step: ranges[1] points to chartValues[1]. The pointers
    // stay good because chartValues is an array inside the screen component itself.
    graph.ranges.push_back(nullptr);
    for (std::size_t i = 1; i <= UIPersonalDevelopment::CORNERS; ++i) {
        graph.ranges.push_back(&screen.chartValues[i]);
    }
    s.chart = &graph;
    // The order must match that of shares: keys[0] names the corner fed by shares[0].
    const char* keys[UIPersonalDevelopment::CORNERS] = {
        "development.correct",     "development.time",        "development.points",
        "development.discernment", "development.observation", "development.memory"};
    for (std::size_t i = 0; i < UIPersonalDevelopment::CORNERS; ++i) {
        // Just outside the corner; y grows downward on the canvas, upward in the chart.
        const auto v = ExpandingMesh::vertices[i + 1];
        // A vertex at x = 1 puts the tag's centre 0.5 * 450 = 225 from the chart's centre, while
        // the chart's edge is at 150. Vertically the same sum gives 200. The extra width makes
        // room for the words at the sides.
        const float x = cx + (v.x - 0.5f) * (size + 150);
        const float y = cy - (v.y - 0.5f) * (size + 100);
        engine::SceneObject& tag =
            Node(card, std::string("Corner") + std::to_string(i + 1), x - 100, y - 32, 200, 64);
        auto& name = Text(tag, "Name", 0, 0, 200, 32, strings.Get(keys[i]), 22, false, SECONDARY,
                          TextAlign::Center);
        name.wrap = false;
        name.minFontSize = 16;
        screen.shareLabels[i] =
            &Text(tag, "Share", 0, 30, 200, 32, "0%", 24, true, TEXT, TextAlign::Center);
    }
    screen.summary =
        &Text(page, "Summary", MARGIN, 744, WIDTH, 88, "", 28, false, TEXT, TextAlign::Center);
    screen.summary->minFontSize = 22;
    // Takes the same place as the top of the theme list; OnEnable decides whether it shows.
    engine::SceneObject& none = Node(page, "NoData", MARGIN, 848, WIDTH, 80);
    Text(none, "Text", 0, 0, WIDTH, 80, strings.Get("development.noData"), 26, false, SECONDARY,
         TextAlign::Center);
    none.SetActive(false);
    screen.noData = &none;

    // Each theme answered, with its share of right answers.
    const float listY = 848, listH = CANVAS_H - listY - MARGIN, rowH = 80;
    engine::SceneObject& viewport = Node(page, "Themes", MARGIN, listY, WIDTH, listH);
    // Fully transparent, but it gives the viewport a surface that takes drags between the rows
    // too.
    auto& hit = Fill(viewport, engine::Color::FromHex(0xFFFFFF, 0.0f));
    hit.raycastTarget = true;
    engine::SceneObject& content = Node(viewport, "Content", 0, 0, WIDTH, listH);
    auto& scroll = viewport.AddComponent<ui::ScrollList>();
    scroll.content = content.GetComponent<ui::UINode>();
    auto& list = viewport.AddComponent<RecycledList>();
    list.scroll = &scroll;
    list.content = scroll.content;
    list.rowHeight = rowH;
    UIPersonalDevelopment* self = &screen;
    // Adds one entry to rows for each row made, and BindRow uses the slot as index into rows, so
    // slots have to be made in order from 0. The row is 8 lower than rowHeight, which leaves the
    // gap between rows.
    list.makeRow = [self, rowH](engine::SceneObject& parent,
                                std::size_t slot) -> engine::SceneObject& {
        engine::SceneObject& row =
            Node(parent, "Row" + std::to_string(slot), 0, 0, WIDTH, rowH - 8);
        Fill(row, SURFACE, ui::Shape::RoundedRect, 24);
        UIPersonalDevelopment::ThemeRow parts;
        parts.name = &Text(row, "Name", 24, 4, WIDTH - 200, 40, "", 26, false, TEXT);
        parts.name->wrap = false;
        parts.name->minFontSize = 20;
        parts.name->ellipsis = true;
        parts.share =
            &Text(row, "Share", WIDTH - 160, 4, 136, 40, "", 26, true, CORRECT, TextAlign::Right);
        engine::SceneObject& track = Node(row, "Track", 24, 48, WIDTH - 48, 16);
        Fill(track, BORDER, ui::Shape::RoundedRect, 8);
        engine::SceneObject& bar = Node(track, "Bar", 0, 0, WIDTH - 48, 16);
        parts.bar = &Fill(bar, CORRECT, ui::Shape::RoundedRect, 8);
        // With a horizontal fill, BindRow only sets fillAmount: 0.25 colours a quarter of the
        // track.
        parts.bar->fillMethod = ui::FillMethod::Horizontal;
        self->rows.push_back(parts);
        return row;
    };
    list.bindRow = [self](std::size_t slot, std::size_t index) { self->BindRow(slot, index); };
    screen.themeRows = &list;
    return s;
}

}  // namespace UI
