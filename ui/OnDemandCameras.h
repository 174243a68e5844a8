#pragma once
// Cameras that draw into their render targets only when what they see has changed.
// Every late update each camera's fingerprint (its view and the drawables on its
// layers: place, colour, layer, order, picture) is compared with the one it last drew.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine::render {
class Camera;
}

namespace UI {

class OnDemandCameras : public engine::Component {
public:
    // Takes the camera off the every-frame drawing. The camera lives under this
    // component's object (or is removed before it is destroyed).
    void Add(engine::render::Camera& camera);
    void Remove(engine::render::Camera& camera);
    // Every camera draws again at the next late update (a lost render target).
    void MarkDirty();
    // Draws the cameras whose view changed, now.
    void RenderChanged();
    // How many times cameras have drawn (for checks).
    std::size_t renderCount() const { return renderCount_; }

protected:
    void LateUpdate() override { RenderChanged(); }

private:
    struct Entry {
        engine::render::Camera* camera;
        std::uint64_t drawn;
        bool dirty;
    };
    std::vector<Entry> cameras_;
    std::size_t renderCount_ = 0;
};

}  // namespace UI
