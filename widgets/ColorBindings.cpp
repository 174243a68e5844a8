/*
 * Three of the components here write a tint to a graphic from a variable's value, and the fourth
 * writes a preset colour into a variable. The three share one cycle: activation checks the wiring,
 * applies the present value once, then subscribes, and deactivation clears the subscriptions. They
 * differ in the event followed: ValueChange for the first, ValueSet for the other two.
 */
#include "widgets/ColorBindings.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "widgets/WidgetWiring.h"

namespace UI {

using ColorDelegate = DelegateGeneric<engine::Color>;

// --- GraphicsColorVar ---

void GraphicsColorVar::OnEnable() {
    // The result is ignored on purpose of the flow below: without a graphic the subscription is
    // still made, and Apply tests the pointer each time, so a graphic wired later is tinted by the
    // next change.
    RequireWire(graphic, "GraphicsColorVar", "graphic", *this);
    if (!RequireWire(colorVar, "GraphicsColorVar", "colorVar", *this)) {
        return;
    }
    // Subscribing alone would leave the old tint in place until the next event, so the present
    // value goes in first.
    Apply(colorVar->Value());
    subscriptions_.Add(colorVar->ValueChange, ColorDelegate::Bind<&GraphicsColorVar::Apply>(this));
}

void GraphicsColorVar::OnDisable() {
    subscriptions_.Clear();
}

void GraphicsColorVar::Apply(const engine::Color& color) {
    if (graphic) {
        graphic->color = color;
    }
}

// --- ColorVarToGraphic ---

void ColorVarToGraphic::OnEnable() {
    // A graphic wired by hand wins; the lookup runs just when the pointer is null.
    if (!graphic) {
        graphic = gameObject().GetComponent<engine::ui::Graphic>();
    }
    RequireWire(graphic, "ColorVarToGraphic", "graphic", *this);
    if (!RequireWire(colorVar, "ColorVarToGraphic", "colorVar", *this)) {
        return;
    }
    Apply(colorVar->Value());
    subscriptions_.Add(colorVar->ValueSet, ColorDelegate::Bind<&ColorVarToGraphic::Apply>(this));
}

void ColorVarToGraphic::OnDisable() {
    subscriptions_.Clear();
}

void ColorVarToGraphic::Apply(const engine::Color& color) {
    if (graphic) {
        graphic->color = color;
    }
}

// --- ColorVarExtra ---

void ColorVarExtra::OnEnable() {
    if (RequireWire(colorVar, "ColorVarExtra", "colorVar", *this)) {
        colorVar->Value(onEnableColor);
    }
}

// --- ImageGradientFloatVar ---

void ImageGradientFloatVar::OnEnable() {
    RequireWire(graphic, "ImageGradientFloatVar", "graphic", *this);
    RequireWire(gradient, "ImageGradientFloatVar", "gradient", *this);
    if (!RequireWire(number, "ImageGradientFloatVar", "number", *this)) {
        return;
    }
    Apply(number->Value());
    subscriptions_.Add(number->ValueSet,
                       DelegateGeneric<float>::Bind<&ImageGradientFloatVar::Apply>(this));
}

void ImageGradientFloatVar::OnDisable() {
    subscriptions_.Clear();
}

void ImageGradientFloatVar::Apply(const float& value) {
    // The gradient's value is read at each call, but no subscription follows it: a new gradient
    // shows at the next assignment of the number.
    if (graphic && gradient) {
        graphic->color = gradient->Value().Evaluate(value);
    }
}

}  // namespace UI
