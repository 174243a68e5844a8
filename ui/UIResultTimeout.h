#pragma once
// The page after a question ran out of time, shown in the state of the same name: like
// the wrong-answer page it names the right answer, so the player still learns it.
#include "ui/ResultPage.h"
#include "ui/UIResultAnswer.h"

namespace UI {

class Strings;

class UIResultTimeout : public UIResultAnswer {};

struct ResultTimeoutScreen {
    ResultPageParts parts;
    UIResultTimeout* screen = nullptr;
};
ResultTimeoutScreen BuildResultTimeoutScreen(engine::SceneObject& screens, const Strings& strings,
                                             IntVar& coreState);

}  // namespace UI
