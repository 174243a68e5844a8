#pragma once
// The page after a wrong answer: for a true/false question, the statement's
// explanation; for every other kind the explanation stays empty. It also names
// the right answer where the question has one to name.
#include <string>

#include "ui/ResultPage.h"
#include "ui/UIResultAnswer.h"

namespace UI {

class Strings;

class UIResultIncorrect : public UIResultAnswer {};

struct ResultIncorrectScreen {
    ResultPageParts parts;
    UIResultIncorrect* screen = nullptr;
};
ResultIncorrectScreen BuildResultIncorrectScreen(engine::SceneObject& screens,
                                                 const Strings& strings, IntVar& coreState);

}  // namespace UI
