#pragma once
// The page after a question ran out of time, shown in the state of the same name;
// it has no logic of its own.
#include "ui/ResultPage.h"
#include "ui/UIBase.h"

namespace UI {

class Strings;

class UIResultTimeout : public UIBase {};

struct ResultTimeoutScreen {
    ResultPageParts parts;
    UIResultTimeout* screen = nullptr;
};
ResultTimeoutScreen BuildResultTimeoutScreen(engine::SceneObject& screens, const Strings& strings,
                                             IntVar& coreState);

}  // namespace UI
