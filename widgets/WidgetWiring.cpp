/*
 * Looks up a component's own node and checks single wires, building the descriptive text only once
 * a wire proves to be null.
 */
#include "widgets/WidgetWiring.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "framework/RequiredWires.h"

namespace UI {

engine::anim::Animatable* OwnNode(const engine::Component& component) {
    return component.gameObject().GetComponent<engine::anim::Animatable>();
}

bool RequireWire(const void* wire, std::string_view widget, std::string_view field,
                 const engine::Component& component) {
    if (wire) {
        return true;
    }
    // Named with its object: the same widget sits on many.
    const std::string where = std::string(widget) + " on " + component.gameObject().name();
    // The wire is null by now, so this one-entry list names just the field at fault.
    return RequireWires(where, {{field, wire}});
}

}  // namespace UI
