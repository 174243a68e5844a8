/*
 * onUse runs before the count rises and onRelease after it falls, so listeners of both find use at
 * 0.
 */
#include "effects/ResourceUse.h"

#include "engine/platform/Log.h"

void ResourceUse::Allocate() {
    if (use == 0) {
        onUse.Invoke();
    }
    ++use;
}

void ResourceUse::Release() {
    if (use <= 0) {
        engine::Log::Warning("ResourceUse: released with no user");
        return;
    }
    --use;
    if (use == 0) {
        onRelease.Invoke();
    }
}
