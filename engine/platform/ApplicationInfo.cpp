/*
 * Gives out the build's version text as one string made on first call.
 */
#include "engine/platform/ApplicationInfo.h"

#ifndef NUV_APP_VERSION
#error "NUV_APP_VERSION comes from the build"
#endif

namespace engine {

const std::string& ApplicationVersion() {
    static const std::string version = NUV_APP_VERSION;
    return version;
}

}  // namespace engine
