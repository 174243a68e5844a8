#pragma once
// Composition wires every component to its assets; a required one left out is a
// composition mistake, written to the log once, when the component is enabled.
#include <string_view>

namespace effects {

// True when `wire` is set; otherwise reports it as every component does (RequireWires).
bool Wired(const void* wire, std::string_view component, std::string_view field);

}  // namespace effects
