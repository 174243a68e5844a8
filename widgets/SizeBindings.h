#pragma once
// Bindings between numbers and sizes: a picture's fill from a FloatVar, a node's
// height from a FloatVar, and a FloatVar from a node's height (polled, as layout can
// change it at any time).
#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

namespace engine::ui {
class Image;
class UINode;
}  // namespace engine::ui

namespace UI {

// Fill = the value, on every change.
class FloatVarToImageFill : public engine::Component {
public:
    engine::ui::Image* image = nullptr;
    FloatVar* floatVar = nullptr;

    void Apply(const float& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

// The height of this component's node = the value, on every assignment; width kept.
class RectHeightFromFloatVar : public engine::Component {
public:
    FloatVar* floatObj = nullptr;

    void Apply(const float& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

// Publishes `rect`'s height in `floatObj` whenever it moves by more than 0.001,
// looking 0.05 s after activation and then every 0.25 s.
class RectHeightToFloatVar : public engine::Component {
public:
    static constexpr float FIRST_LOOK = 0.05f;
    static constexpr float LOOK_EVERY = 0.25f;

    engine::ui::UINode* rect = nullptr;
    FloatVar* floatObj = nullptr;
    float currentHeight = -1;

    RectHeightToFloatVar();
    void Poll();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace UI
