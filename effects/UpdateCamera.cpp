#include "effects/UpdateCamera.h"

#include "effects/Wiring.h"
#include "engine/core/World.h"
#include "engine/render/World2D.h"

namespace {
// Resumes in a later frame than the one it began in: after everything of that frame,
// drawing included.
engine::Routine RenderOnceAfterFrame(engine::render::Camera* cam, const engine::Clock* clock) {
    const std::uint64_t first = clock->frameCount();
    co_await engine::WaitUntil{[clock, first] { return clock->frameCount() > first; }};
    cam->Render();
}
}  // namespace

void UpdateCamera::Start() {
    if (updateAfterFirstFrame && effects::Wired(cam, "UpdateCamera", "cam")) {
        StartRoutine(RenderOnceAfterFrame(cam, &world().clock()));
    }
}
