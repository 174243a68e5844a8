#pragma once
// The play screen's texts in the player's language: the quiz folder builds the
// screen from a plain struct, and this fills it from the screen texts.
#include "quiz/ChoiceScreens.h"

namespace UI {

class Strings;

// Every text but the area name, which follows the area being played.
Quiz::PlayTexts PlayScreenTexts(const Strings& strings);

}  // namespace UI
