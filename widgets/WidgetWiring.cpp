#include "widgets/WidgetWiring.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace UI {

engine::anim::Animatable* OwnNode(const engine::Component& component) {
    return component.gameObject().GetComponent<engine::anim::Animatable>();
}

bool RequireWire(const void* wire, std::string_view widget, std::string_view field,
                 const engine::Component& component) {
    if (wire) {
        return true;
    }
    engine::Log::Warning(std::string(widget) + " on " + component.gameObject().name() + ": no " +
                         std::string(field) + " wired");
    return false;
}

}  // namespace UI
