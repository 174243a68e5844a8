/*
 * Builds the wrong-answer page by adapting the common result page: an answer label is added to its
 * card, and its body label, created with an empty text, becomes the explanation. Both go to the
 * screen component, whose inherited ShowResult fills them from questionResult, which is not wired
 * here.
 */
#include "ui/UIResultIncorrect.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"

namespace UI {

ResultIncorrectScreen BuildResultIncorrectScreen(engine::SceneObject& screens,
                                                 const Strings& strings, IntVar& coreState) {
    using namespace Kit;
    ResultIncorrectScreen s;
    s.parts =
        BuildResultPage(screens, "ResultIncorrect", WRONG, CROSS,
                        strings.Get("result.incorrect.title"), "", strings.Get("result.continue"));
    // The right answer on top of the card, the explanation under it.
    auto& answer = Text(*s.parts.card, "Answer", 40, 40, WIDTH - 80, 112, "", 40, true, CORRECT,
                        engine::render::TextAlign::Center);
    answer.minFontSize = 26;
    s.parts.body->gameObject().SetName("Explanation");
    // The answer ends at 40 + 112 = 152; the body starts 16 below it with a height of 400 - 168 -
    // 40 = 192. Moving one means moving the other.
    s.parts.body->node()->Place(40, 168, WIDTH - 80, 400 - 168 - 40);
    s.parts.body->color = SECONDARY;
    s.parts.body->verticalAlign = engine::ui::VerticalAlign::Top;
    s.screen = &s.parts.page->AddComponent<UIResultIncorrect>();
    s.screen->IDState = CoreState::ResultIncorrect;
    s.screen->coreState = &coreState;
    s.screen->explanation = s.parts.body;
    s.screen->rightAnswer = &answer;
    s.screen->trueText = strings.Get("result.true");
    s.screen->falseText = strings.Get("result.false");
    return s;
}

}  // namespace UI
