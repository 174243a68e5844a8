/*
 * Builds the time-out page: a fixed caption, the right answer and the explanation, stacked on the
 * card of the common result page. The explanation is that page's own body label, renamed and
 * moved; the inherited ShowResult fills it and the answer from questionResult, which is not wired
 * here.
 */
#include "ui/UIResultTimeout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"

namespace UI {

ResultTimeoutScreen BuildResultTimeoutScreen(engine::SceneObject& screens, const Strings& strings,
                                             IntVar& coreState) {
    using namespace Kit;
    ResultTimeoutScreen s;
    s.parts =
        BuildResultPage(screens, "ResultTimeout", TIMEOUT, CLOCK,
                        strings.Get("result.timeout.title"), "", strings.Get("result.continue"));
    // What the right answer was, then the explanation (or a kind word) under it.
    auto& caption =
        Text(*s.parts.card, "Caption", 40, 32, WIDTH - 80, 40, strings.Get("result.timeout.answer"),
             24, true, SECONDARY, engine::render::TextAlign::Center);
    caption.wrap = false;
    caption.minFontSize = 20;
    caption.ellipsis = true;
    auto& answer = Text(*s.parts.card, "Answer", 40, 72, WIDTH - 80, 112, "", 40, true, CORRECT,
                        engine::render::TextAlign::Center);
    answer.minFontSize = 26;
    s.parts.body->gameObject().SetName("Explanation");
    // The caption ends at 32 + 40 = 72, where the answer starts; the answer ends at 184, and the
    // body follows 8 lower with a height of 176.
    s.parts.body->node()->Place(40, 192, WIDTH - 80, 400 - 192 - 32);
    s.parts.body->color = SECONDARY;
    s.parts.body->verticalAlign = engine::ui::VerticalAlign::Top;
    s.screen = &s.parts.page->AddComponent<UIResultTimeout>();
    s.screen->IDState = CoreState::ResultTimeout;
    s.screen->coreState = &coreState;
    s.screen->explanation = s.parts.body;
    s.screen->rightAnswer = &answer;
    s.screen->trueText = strings.Get("result.true");
    s.screen->falseText = strings.Get("result.false");
    // Without this line the explanation area would stay blank for questions that bring no
    // explanation.
    s.screen->withoutExplanation = strings.Get("result.timeout.body");
    return s;
}

}  // namespace UI
