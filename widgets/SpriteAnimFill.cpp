/*
 * Each frame moves a counter, turns it round at its limits and writes its eased value to the
 * image.
 */
#include "widgets/SpriteAnimFill.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"

namespace UI {

float EaseInOutQuad(float start, float end, float value) {
    const float w = value * 2;
    const float half = (end - start) / 2;
    if (w < 1) {
        return start + half * w * w;
    }
    // From 0 to 1, 0.25 eases to 0.125 and 0.75 to 0.875.
    return start - half * ((w - 1) * (w - 3) - 1);
}

void SpriteAnimFill::Update() {
    counter += world().clock().deltaTime() * speed * multi;
    if (counter > max) {
        counter = max;
        multi = -multi;
    } else if (counter < min) {
        counter = min;
        multi = -multi;
    }
    if (image) {
        image->fillAmount = EaseInOutQuad(min, max, counter);
    }
}

}  // namespace UI
