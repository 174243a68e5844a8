#include "effects/PageGradients.h"

#include "effects/GradientLoops.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Palette.h"

namespace effects {

namespace {
using engine::Color;
using engine::ui::palette::PAGE;
// One cycle takes 2 / speed seconds: a drift noticed over a minute, not watched.
constexpr float PAGE_SPEED = 0.03f;
}  // namespace

VertexColorGradient PageGradient(PageTone tone) {
    switch (tone) {
        case PageTone::PrimaryTop:
            return CornerLoops({Color::FromHex(0xE1EAFC), PAGE, Color::FromHex(0xF2F4F9),
                                Color::FromHex(0xEAF0FC)},
                               {Color::FromHex(0xEAF0FC), PAGE, PAGE, Color::FromHex(0xE1EAFC)});
        case PageTone::Plain:
            break;
    }
    return CornerLoops({Color::FromHex(0xEEF2FA), PAGE, PAGE, PAGE},
                       {PAGE, PAGE, Color::FromHex(0xF2F4F9), Color::FromHex(0xEEF2FA)});
}

UIVertexColorGradient& AddPageGradient(engine::SceneObject& page, PageTone tone,
                                       bool catchPresses) {
    auto& drawer = page.AddComponent<UIVertexColorGradient>();
    drawer.gradient = PageGradient(tone);
    drawer.speed = PAGE_SPEED;
    drawer.raycastTarget = catchPresses;
    // Colours from the start: the drawer first works on its second frame.
    drawer.colors = drawer.gradient.Evaluate(0);
    return drawer;
}

}  // namespace effects
