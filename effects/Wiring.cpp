/*
 * Passes one field to RequireWires and returns its answer.
 */
#include "effects/Wiring.h"

#include "framework/RequiredWires.h"

namespace effects {

bool Wired(const void* wire, std::string_view component, std::string_view field) {
    return RequireWires(component, {{field, wire}});
}

}  // namespace effects
