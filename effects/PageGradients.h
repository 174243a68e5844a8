#pragma once
// The screens' page backgrounds: slow, soft four-corner gradients around the page colour
// #F4F6FA, light enough for #1E2430 text everywhere. The bottom-left corner stays the
// page colour itself.
#include "effects/UIVertexColorGradient.h"

namespace engine {
class SceneObject;
}

namespace effects {

enum class PageTone {
    Plain,       // greys with a hint of blue at the top
    PrimaryTop,  // light tints of the primary blue at the top (login, status)
};

VertexColorGradient PageGradient(PageTone tone);
// Adds the drawer to `page`'s node, ready to draw from the first frame it is shown.
// It takes presses when `catchPresses`, as a page background does.
UIVertexColorGradient& AddPageGradient(engine::SceneObject& page, PageTone tone,
                                       bool catchPresses = true);

}  // namespace effects
