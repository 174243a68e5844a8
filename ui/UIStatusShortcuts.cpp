/*
 * Adds a row of three equal buttons to a status page that is already built; a click writes the
 * number of the button's state into coreState. A local table drives the loop and also says which
 * result field receives each button.
 */
#include "ui/UIStatusShortcuts.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Label.h"
#include "ui/ScreenKit.h"
#include "ui/Strings.h"
#include "ui/UICoreState.h"
#include "ui/UIStatus.h"

namespace UI {

StatusShortcuts AddStatusShortcuts(StatusScreen& status, const Strings& strings,
                                   IntVar& coreState) {
    using namespace Kit;
    StatusShortcuts s;
    // Without a page the result holds three null buttons.
    if (!status.page) {
        return s;
    }
    // Three buttons share the width left by two gaps: a WIDTH of 992 would give (992 - 32) / 3 =
    // 320 each.
    constexpr float y = 880, gap = 16, w = (WIDTH - 2 * gap) / 3;
    struct Way {
        const char* name;
        const char* text;
        CoreState state;
        engine::ui::Button** button;
    };
    const Way ways[] = {
        {"Statistics", "status.statistics", CoreState::Statistics, &s.statistics},
        {"Development", "status.development", CoreState::PersonalDevelopment, &s.development},
        {"Ranking", "status.ranking", CoreState::RankingChooser, &s.ranking},
    };
    float x = MARGIN;
    for (const Way& way : ways) {
        ButtonParts b = PrimaryButton(*status.page, way.name, y, strings.Get(way.text), x, w);
        // Second to the play button: white with the primary colour's text.
        b.button->normalColor = SURFACE;
        b.button->pressedColor = BORDER;
        b.button->Refresh();
        b.fill->outlineWidth = 2;
        b.fill->outlineColor = PRIMARY;
        b.label->color = PRIMARY;
        b.label->fontSize = 26;
        b.label->minFontSize = 18;
        // Copied because the table ends with this call; coreState is captured by reference and
        // must outlive the buttons.
        const CoreState target = way.state;
        b.button->onClick.AddListener([&coreState, target] { coreState = ToInt(target); });
        *way.button = b.button;
        x += w + gap;
    }
    return s;
}

}  // namespace UI
