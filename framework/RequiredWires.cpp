/*
 * Checks a component's wires for null and adds the missing ones to a process-wide atomic count.
 */
#include "framework/RequiredWires.h"

#include <atomic>
#include <string>

#include "engine/platform/Log.h"

namespace {
std::atomic<std::size_t> missing{0};
}

bool RequireWires(std::string_view component, std::initializer_list<Wire> wires) {
    bool complete = true;
    for (const auto& wire : wires) {
        if (wire.pointer) {
            continue;
        }
        // The loop goes on after a miss: two nulls among three wires give two log lines.
        complete = false;
        missing.fetch_add(1);
        engine::Log::Error("Missing wire: " + std::string(component) + "." +
                           std::string(wire.field));
    }
    return complete;
}

std::size_t MissingWireCount() {
    return missing.load();
}
