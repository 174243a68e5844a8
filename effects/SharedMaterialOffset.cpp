/*
 * Start fills target_ only for a wired picture with index 0; LateUpdate copies the offset into
 * that picture and otherwise does nothing.
 */
#include "effects/SharedMaterialOffset.h"

#include "effects/Wiring.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"

void SharedMaterialOffset::Start() {
    if (!effects::Wired(rendererOffset, "SharedMaterialOffset", "rendererOffset")) {
        return;
    }
    if (index != 0) {
        engine::Log::Warning("SharedMaterialOffset: a picture has only texture slot 0, not " +
                             std::to_string(index));
        return;
    }
    target_ = rendererOffset;
    target_->wrap = true;  // scrolled, the texture repeats
}

void SharedMaterialOffset::LateUpdate() {
    if (target_) {
        // Only the rectangle's corner moves; its size stays.
        target_->uvRect.x = offset.x;
        target_->uvRect.y = offset.y;
    }
}
