#include "effects/Wiring.h"

#include <string>

#include "engine/platform/Log.h"

namespace effects {

bool Wired(const void* wire, std::string_view component, std::string_view field) {
    if (wire) {
        return true;
    }
    engine::Log::Error(std::string(component) + ": " + std::string(field) + " is not wired");
    return false;
}

}  // namespace effects
