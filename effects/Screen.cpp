/*
 * Asks the current renderer at each call and stores nothing, so callers get the present size.
 */
#include "effects/Screen.h"

#include "engine/render/Graphics.h"

namespace effects {

ScreenSize CurrentScreenSize() {
    engine::render::Graphics* graphics = engine::render::Graphics::Current();
    if (!graphics) {
        return {};
    }
    return {graphics->renderer().width(), graphics->renderer().height()};
}

}  // namespace effects
