#include "effects/UpdateCamera.h"

#include "engine/render/World2D.h"

namespace {
engine::Routine RenderOnceAfterFrame(engine::render::Camera* cam) {
    // The routine's next step comes after everything of this frame, drawing included.
    co_await engine::WaitFrames{1};
    cam->Render();
}
}  // namespace

void UpdateCamera::Start() {
    if (updateAfterFirstFrame && cam) {
        StartRoutine(RenderOnceAfterFrame(cam));
    }
}
