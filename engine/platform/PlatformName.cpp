/*
 * Passes on SDL's own platform string as a std::string copy.
 */
#include "engine/platform/PlatformName.h"

#include <SDL_platform.h>

namespace engine {

std::string PlatformName() {
    return SDL_GetPlatform();
}

}  // namespace engine
