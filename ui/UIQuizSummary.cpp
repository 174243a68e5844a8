/*
 * Shows the result of a finished quiz: right answers, points that count up, and the progress of
 * the stage and its area. BuildQuizSummaryScreen lays out the page and hands the labels, formats
 * and counter to the component, and Refresh then fills them each time the page is enabled. Refresh
 * derives everything from the session's results and the current stage and area, so it can be run
 * again at will. The points reach their label indirectly, through pointsEarned and the counter
 * that watches it.
 */
#include "ui/UIQuizSummary.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "quiz/Core.h"
#include "ui/Strings.h"
#include "widgets/NumberCurves.h"

namespace UI {

namespace {

// Fills the marks in a copy of the format: "{right} de {total}" with 7 and 10 becomes "7 de 10".
// The first occurrence of each mark is replaced, and a key whose mark is absent is skipped, so a
// translation may leave one out.
std::string Put(std::string text, const std::vector<std::pair<std::string, int>>& values) {
    for (const auto& [key, value] : values) {
        const std::string mark = "{" + key + "}";
        if (const auto at = text.find(mark); at != std::string::npos) {
            text.replace(at, mark.size(), std::to_string(value));
        }
    }
    return text;
}

}  // namespace

void UIQuizSummary::OnEnable() {
    Refresh();
}

void UIQuizSummary::Refresh() {
    // Without a session or results the tally is a default one, and the page still fills.
    tally_ = session && session->questionResults ? Quiz::TallyOf(*session->questionResults)
                                                 : Quiz::QuizTally{};
    if (right) {
        right->SetText(Put(rightFormat, {{"right", tally_.right}, {"total", tally_.total}}));
    }
    // Every quiz counts up from nothing to what it earned.
    if (pointsCounter) {
        pointsCounter->init = 0;
        pointsCounter->current = 0;
    }
    // Set after the counter's reset, since the new value is what it counts towards; in the other
    // order it could start from the last quiz's number.
    pointsEarned.Value(tally_.points);

    // The stage is marked done once the quiz has ended; it is counted as done here.
    const auto stage = currentStage ? currentStage->Value() : nullptr;
    const auto area = currentArea ? currentArea->Value() : nullptr;
    // The number stays 1 when there is no area or the stage is not found in it.
    int number = 1, done = 0, total = 0;
    if (area) {
        total = static_cast<int>(area->stages.size());
        for (std::size_t i = 0; i < area->stages.size(); ++i) {
            const auto& s = area->stages[i];
            if (s == stage) {
                number = static_cast<int>(i) + 1;
            }
            // With five stages, two complete and the third being played, done is 3 and the line
            // reads 3 of 5. Replaying a complete stage adds nothing, as the two conditions are
            // joined by "or". Empty entries count in the total but not as done.
            done += s && (s->Complete() || s == stage) ? 1 : 0;
        }
    }
    if (stageLine) {
        stageLine->SetText(std::string(Kit::CHECK) + " " + Put(stageFormat, {{"n", number}}));
    }
    if (areaLine) {
        // Left blank without stages, which avoids a line saying 0 of 0.
        areaLine->SetText(total > 0 ? Put(areaFormat, {{"done", done}, {"total", total}}) : "");
    }
}

// The session, stage and area variables are still null in the returned screen, and the caller sets
// them before the page has anything to tell.
QuizSummaryScreen BuildQuizSummaryScreen(engine::SceneObject& screens, const Strings& strings,
                                         IntVar& coreState) {
    namespace ui = engine::ui;
    using namespace Kit;
    using engine::render::TextAlign;
    QuizSummaryScreen s;
    engine::SceneObject& page = Page(screens, "QuizSummary");
    s.page = &page;

    engine::SceneObject& band = Node(page, "Band", 0, 0, CANVAS_W, 560);
    Fill(band, PRIMARY);
    auto& title = Text(band, "Title", MARGIN, 72, WIDTH, 72, strings.Get("summary.title"), 48, true,
                       SURFACE, TextAlign::Center);
    title.minFontSize = 36;
    title.wrap = false;
    title.ellipsis = true;
    // Starts empty because Refresh writes the text, from rightFormat.
    auto& right =
        Text(band, "Right", MARGIN, 160, WIDTH, 160, "", 112, true, SURFACE, TextAlign::Center);
    right.wrap = false;
    right.minFontSize = 48;
    auto& rightCaption =
        Text(band, "RightCaption", MARGIN, 320, WIDTH, 56, strings.Get("summary.rightCaption"), 30,
             false, SURFACE, TextAlign::Center);
    rightCaption.wrap = false;
    rightCaption.minFontSize = 24;
    rightCaption.ellipsis = true;

    // The card begins at 440 while the band ends at 560, so it overlaps the band by 120 and
    // reaches down to 872.
    const float cardY = 440, cardH = 432;
    engine::SceneObject& card = Card(page, "Card", MARGIN, cardY, WIDTH, cardH);
    auto& points =
        Text(card, "Points", 40, 32, WIDTH - 80, 128, "0", 96, true, POINTS, TextAlign::Center);
    points.wrap = false;
    points.minFontSize = 48;
    auto& pointsCaption =
        Text(card, "PointsCaption", 40, 160, WIDTH - 80, 48, strings.Get("summary.pointsCaption"),
             24, false, SECONDARY, TextAlign::Center);
    pointsCaption.wrap = false;
    pointsCaption.minFontSize = 20;
    pointsCaption.ellipsis = true;
    Fill(Node(card, "Rule", 40, 232, WIDTH - 80, 2), BORDER);
    auto& stageLine =
        Text(card, "Stage", 40, 256, WIDTH - 80, 64, "", 36, true, CORRECT, TextAlign::Center);
    stageLine.wrap = false;
    stageLine.minFontSize = 26;
    stageLine.ellipsis = true;
    auto& areaLine =
        Text(card, "Area", 40, 328, WIDTH - 80, 64, "", 30, false, SECONDARY, TextAlign::Center);
    areaLine.wrap = false;
    areaLine.minFontSize = 24;
    areaLine.ellipsis = true;

    // No listener is attached here. The button is returned in next, and the caller decides where
    // it leads.
    s.next = PrimaryButton(page, "Continue", CANVAS_H - MARGIN - 64 - BUTTON_H,
                           strings.Get("summary.continue"));

    s.screen = &page.AddComponent<UIQuizSummary>();
    s.screen->IDState = CoreState::QuizSummary;
    s.screen->coreState = &coreState;
    s.screen->right = &right;
    s.screen->stageLine = &stageLine;
    s.screen->areaLine = &areaLine;
    // These replace the formats declared with the class. The texts need the same marks, {right},
    // {total}, {n} and {done}, because a number whose mark is missing is not shown.
    s.screen->rightFormat = strings.Get("summary.right");
    s.screen->stageFormat = strings.Get("summary.stage");
    s.screen->areaFormat = strings.Get("summary.area");
    auto& counter = points.gameObject().AddComponent<IntCAText>();
    counter.text = &points;
    // The counter holds the address of a member of the screen component. Both sit on the same
    // page, and Refresh writes to the variable and never to the label.
    counter.number = &s.screen->pointsEarned;
    // Quick at first, slowing into the final number.
    counter.curve = engine::AnimationCurve::EaseOut(0, 0, 1.2f, 1);
    // Kept so that Refresh can reset the counter before giving it a new target.
    s.screen->pointsCounter = &counter;
    s.points = &points;
    return s;
}

}  // namespace UI
