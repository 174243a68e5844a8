#pragma once
// The status page's ways to the player's statistics, personal development and the
// rankings: a row of three buttons between the progress card and the play button.
#include "framework/Variables.h"

namespace engine::ui {
class Button;
}

namespace UI {

class Strings;
struct StatusScreen;

struct StatusShortcuts {
    engine::ui::Button* statistics = nullptr;
    engine::ui::Button* development = nullptr;
    engine::ui::Button* ranking = nullptr;
};
StatusShortcuts AddStatusShortcuts(StatusScreen& status, const Strings& strings, IntVar& coreState);

}  // namespace UI
