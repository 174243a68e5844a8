/*
 * Two components pass a variable's value on to a fill or a height through subscriptions, and the
 * third goes the other way, polling a node's height and publishing it to a variable. All start
 * their work on activation and stop it on deactivation.
 */
#include "widgets/SizeBindings.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"
#include "widgets/WidgetWiring.h"

namespace UI {

using FloatDelegate = DelegateGeneric<float>;

// --- FloatVarToImageFill ---

void FloatVarToImageFill::OnEnable() {
    RequireWire(image, "FloatVarToImageFill", "image", *this);
    if (RequireWire(floatVar, "FloatVarToImageFill", "floatVar", *this)) {
        // The present value is not applied here; the fill keeps what it has until the next change.
        subscriptions_.Add(floatVar->ValueChange,
                           FloatDelegate::Bind<&FloatVarToImageFill::Apply>(this));
    }
}

void FloatVarToImageFill::OnDisable() {
    subscriptions_.Clear();
}

void FloatVarToImageFill::Apply(const float& value) {
    if (image) {
        image->fillAmount = value;
    }
}

// --- RectHeightFromFloatVar ---

void RectHeightFromFloatVar::OnEnable() {
    RequireWire(gameObject().GetComponent<engine::ui::UINode>(), "RectHeightFromFloatVar",
                "UI node", *this);
    if (RequireWire(floatObj, "RectHeightFromFloatVar", "floatObj", *this)) {
        subscriptions_.Add(floatObj->ValueSet,
                           FloatDelegate::Bind<&RectHeightFromFloatVar::Apply>(this));
    }
}

void RectHeightFromFloatVar::OnDisable() {
    subscriptions_.Clear();
}

void RectHeightFromFloatVar::Apply(const float& value) {
    if (auto* node = gameObject().GetComponent<engine::ui::UINode>()) {
        node->SetSize({node->size().x, value});
    }
}

// --- RectHeightToFloatVar ---

RectHeightToFloatVar::RectHeightToFloatVar() {
    // The name must match the one given to InvokeRepeating and CancelInvoke.
    RegisterOperation("Poll", [this] { Poll(); });
}

void RectHeightToFloatVar::OnEnable() {
    RequireWire(rect, "RectHeightToFloatVar", "rect", *this);
    RequireWire(floatObj, "RectHeightToFloatVar", "floatObj", *this);
    InvokeRepeating("Poll", FIRST_LOOK, LOOK_EVERY);
}

void RectHeightToFloatVar::OnDisable() {
    CancelInvoke("Poll");
}

void RectHeightToFloatVar::Poll() {
    if (!rect || !floatObj) {
        return;
    }
    const float height = rect->size().y;
    // currentHeight starts at -1, so the first look publishes even a height of 0. The comparison
    // is with the last published height, so small drifts add up: from 100, 100.0006 is held back
    // and 100.0012 is published.
    if (std::fabs(height - currentHeight) > 0.001f) {
        currentHeight = height;
        floatObj->Value(height);
    }
}

}  // namespace UI
