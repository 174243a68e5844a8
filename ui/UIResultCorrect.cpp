/*
 * Builds the right-answer page and writes the points line on it. The builder wires the label and
 * the format but leaves questionResult null, so ResultPoints shows nothing until that is set. The
 * text is worked out on enabling only, so a result set later waits for the next enabling.
 */
#include "ui/UIResultCorrect.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/Strings.h"

namespace UI {

void ResultPoints::OnEnable() {
    if (!label) {
        return;
    }
    const auto& result = questionResult ? questionResult->Value() : nullptr;
    // Clearing here keeps the points of an earlier result from lingering.
    if (!result || result->Result != Quiz::QuestionResult::Type::Correct || result->Points <= 0) {
        label->SetText("");
        return;
    }
    std::string text = format;
    const std::string points = std::to_string(static_cast<long>(std::lround(result->Points)));
    // The 8 is the length of the marker. With "+{points}", 12.5 points become "+13", as lround
    // takes halves away from zero; a format without the marker is shown unchanged.
    if (const auto at = text.find("{points}"); at != std::string::npos) {
        text.replace(at, 8, points);
    }
    label->SetText(text);
}

ResultCorrectScreen BuildResultCorrectScreen(engine::SceneObject& screens, const Strings& strings,
                                             IntVar& coreState) {
    using namespace Kit;
    ResultCorrectScreen s;
    s.parts = BuildResultPage(screens, "ResultCorrect", CORRECT, CHECK,
                              strings.Get("result.correct.title"),
                              strings.Get("result.correct.body"), strings.Get("result.continue"));
    // The points line ends at 40 + 96 = 136, so the body starts 16 below it and is 208 high.
    s.parts.body->node()->Place(40, 152, WIDTH - 80, 400 - 152 - 40);
    auto& points = Text(*s.parts.card, "Points", 40, 40, WIDTH - 80, 96, "", 48, true, POINTS,
                        engine::render::TextAlign::Center);
    points.wrap = false;
    s.screen = &s.parts.page->AddComponent<UIResultCorrect>();
    s.screen->IDState = CoreState::ResultCorrect;
    s.screen->coreState = &coreState;
    s.points = &points.gameObject().AddComponent<ResultPoints>();
    s.points->label = &points;
    s.points->format = strings.Get("result.correct.points");
    return s;
}

}  // namespace UI
