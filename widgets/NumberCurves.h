#pragma once
// Curves that move a number: a FloatVar toward its input's new value, a picture's
// fill toward a target, and a counter label toward an IntVar's new value.
#include <cstdint>

#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "widgets/CurveAnimation.h"
#include "widgets/WidgetWiring.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace UI {

// Animates `output` from the previous input value to the new one.
class FloatCA : public CurveAnimation {
public:
    FloatVar* input = nullptr;
    FloatVar* output = nullptr;
    bool resetInInputSet = false;
    bool resetIfInputIsLower = false;
    float init = 0;
    float current = 0;
    float diff = 0;

    void OnSetNumber(const float& n);
    void SetFill(const float& f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Apply(float value) override { SetFill(value); }

private:
    Subscriptions subscriptions_;
};

// Animates a picture's fill from `current` to the target value.
class ImageFillCA : public CurveAnimation {
public:
    engine::ui::Image* image = nullptr;
    FloatVar* target = nullptr;
    float targetStatic = 1;  // used when `target` is not wired
    bool resetOnEnable = false;
    bool playOnEnable = false;
    float current = 0;

    void Play() override { CurveAnimation::Play(); }
    // Plays once, `delay` seconds of game time from now.
    void Play(float delay);
    void SetFill(const float& f);

protected:
    void Awake() override;
    void OnEnable() override;
    void Apply(float value) override { SetFill(value); }

private:
    Lifetime lifetime_;
};

// Counts a label from the previous number up to the new one.
class IntCAText : public CurveAnimation {
public:
    engine::ui::Label* text = nullptr;
    IntVar* number = nullptr;
    std::int32_t init = 0;
    std::int32_t current = 0;
    bool resetOnEquals = false;
    bool serOnEnable = true;

    void OnSetNumber(const std::int32_t& n);
    void SetFill(const float& f);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Apply(float value) override { SetFill(value); }

private:
    Subscriptions subscriptions_;
};

// The integer nearest to `value`, halves going to the even neighbour.
std::int64_t RoundHalfToEven(double value);

}  // namespace UI
