#include "effects/UpdateCamera.h"

#include "effects/Wiring.h"
#include "engine/core/World.h"
#include "engine/render/World2D.h"

// A frame counter rather than a routine: clang 14 cannot emit this coroutine with the
// fuzzing build's coverage and debug information, and the counter says the same.
void UpdateCamera::Start() {
    if (updateAfterFirstFrame && effects::Wired(cam, "UpdateCamera", "cam")) {
        pending_ = true;
        firstFrame_ = world().clock().frameCount();
    }
}

void UpdateCamera::Update() {
    // A later frame than the one it began in: everything of that frame, drawing
    // included, is done.
    if (pending_ && world().clock().frameCount() > firstFrame_) {
        pending_ = false;
        cam->Render();
    }
}
