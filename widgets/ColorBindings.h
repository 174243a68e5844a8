#pragma once
// Bindings from colour-valued variables to a UI graphic's tint.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

namespace engine::ui {
class Graphic;
}

namespace UI {

// Tint = the colour, on activation and on every change.
class GraphicsColorVar : public engine::Component {
public:
    engine::ui::Graphic* graphic = nullptr;
    ColorVar* colorVar = nullptr;

    void Apply(const engine::Color& color);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

// Tint = the colour, on activation and on every assignment; the graphic defaults to
// the one on the same object.
class ColorVarToGraphic : public engine::Component {
public:
    ColorVar* colorVar = nullptr;
    engine::ui::Graphic* graphic = nullptr;

    void Apply(const engine::Color& color);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

// Assigns a colour to the variable whenever the object becomes active.
class ColorVarExtra : public engine::Component {
public:
    ColorVar* colorVar = nullptr;
    engine::Color onEnableColor = engine::Color::White();

protected:
    void OnEnable() override;
};

// Tint = the gradient at the number, on activation and on every assignment.
class ImageGradientFloatVar : public engine::Component {
public:
    engine::ui::Graphic* graphic = nullptr;
    GradientVar* gradient = nullptr;
    FloatVar* number = nullptr;

    void Apply(const float& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace UI
