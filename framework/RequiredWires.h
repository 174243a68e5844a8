#pragma once
// A component that cannot work without some of its wires says so once, loudly, when
// it is enabled: one error line naming the component and each missing field, in
// every build. Tests count these lines (MissingWireCount) and fail on them, so a
// wiring function that forgets a field is caught where it is written.
#include <cstddef>
#include <initializer_list>
#include <string_view>

struct Wire {
    std::string_view field;
    const void* pointer;
};

// True when every wire is set; otherwise logs "Missing wire: Component.field" for
// each one that is not.
bool RequireWires(std::string_view component, std::initializer_list<Wire> wires);

// Missing wires reported since the program started (for tests).
std::size_t MissingWireCount();
