#pragma once
// A fill that swings between `min` and `max` for ever, eased at both ends: the busy
// bar of a wait with no known length.
#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

namespace UI {

// s + (e − s) / 2 × w² for w = 2v below 1, else s − (e − s) / 2 × ((w − 1)(w − 3) − 1).
float EaseInOutQuad(float start, float end, float value);

class SpriteAnimFill : public engine::Component {
public:
    engine::ui::Image* image = nullptr;
    float max = 1;
    float min = 0;
    float speed = 1;
    float counter = 0;
    float multi = 1;  // +1 rising, -1 falling

protected:
    void Update() override;
};

}  // namespace UI
