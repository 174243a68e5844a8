#pragma once
// Scrolls the texture of a picture: its offset (which an animation may change) moves
// the texture rectangle the picture shows, and the texture repeats. A picture has one
// texture, so slot 0 is the only one there is.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class RawImage;
}

class SharedMaterialOffset : public engine::Component {
public:
    engine::ui::RawImage* rendererOffset = nullptr;
    std::int32_t index = 0;
    engine::Vector2 offset;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::ui::RawImage* target_ = nullptr;
};
