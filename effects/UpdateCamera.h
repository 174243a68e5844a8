#pragma once
// Draws an on-demand camera once, after the end of its first frame, when the scene it
// shows has been laid out. Our renderer has no replacement shaders: it draws as is.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine::render {
class Camera;
}

class UpdateCamera : public engine::Component {
public:
    engine::render::Camera* cam = nullptr;
    bool updateAfterFirstFrame = false;

protected:
    void Start() override;
    void Update() override;

private:
    bool pending_ = false;
    std::uint64_t firstFrame_ = 0;
};
