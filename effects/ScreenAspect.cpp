/*
 * AspectChange compares the screen size in each LateUpdate and writes the ratio to the variable
 * when it differs; ScaleToAspect turns that value into its node's x scale.
 */
#include "effects/ScreenAspect.h"

#include "effects/Nodes.h"
#include "effects/Screen.h"
#include "effects/Wiring.h"
#include "engine/anim/Animatable.h"
#include "engine/core/SceneObject.h"

namespace {
using FloatDelegate = Delegate<float>;
}

void AspectChange::LateUpdate() {
    const effects::ScreenSize screen = screenSize ? screenSize() : effects::CurrentScreenSize();
    // Both start at -1, so the first real size counts as new.
    if (screen.width == w && screen.height == h) {
        return;
    }
    w = screen.width;
    h = screen.height;
    // A zero height (a minimised window) has no ratio; the next real size sets it.
    if (aspect && h > 0) {
        // 1920 by 1080 gives about 1.78.
        aspect->Value(static_cast<float>(w) / static_cast<float>(h));
    }
}

void AspectChange::OnEnable() {
    effects::Wired(aspect, "AspectChange", "aspect");
}

void ScaleToAspect::OnEnable() {
    if (!effects::Wired(aspect, "ScaleToAspect", "aspect")) {
        return;
    }
    // The event tells only of later changes, so the present value is applied first.
    Apply(aspect->Value());
    subscriptions_.Add(aspect->ValueChange, FloatDelegate::Bind<&ScaleToAspect::Apply>(this));
}

void ScaleToAspect::OnDisable() {
    subscriptions_.Clear();
}

void ScaleToAspect::Apply(const float& value) {
    if (auto* node = effects::NodeOf(gameObject())) {
        engine::Vector3 s = node->localScale();
        // The ratio replaces the x scale instead of multiplying it, so repeated calls do not add
        // up.
        s.x = value;
        node->SetLocalScale(s);
    }
}
