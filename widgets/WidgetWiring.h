#pragma once
// What every widget needs at enable: its node, and one error line when a required
// wire is missing, so a badly composed screen says which object is at fault.
#include <memory>
#include <string_view>

#include "engine/anim/Animatable.h"
#include "engine/core/Component.h"

namespace UI {

// The node (UI or world) on the component's own object; nullptr when it has none.
engine::anim::Animatable* OwnNode(const engine::Component& component);

// True when `wire` is set; otherwise reports "Missing wire: <Widget> on <object>.<field>"
// as every component does (RequireWires).
bool RequireWire(const void* wire, std::string_view widget, std::string_view field,
                 const engine::Component& component);

// Ends with its owner. Calls queued for later (invoker, frame skipper) hold a watch
// and do nothing once the owner is gone, so a destroyed widget is never called.
class Lifetime {
public:
    std::weak_ptr<const int> Watch() const { return token_; }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace UI
