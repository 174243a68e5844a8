/*
 * Three curve players turn the evaluation into a number between a start and an end: a variable's
 * value, a picture's fill, a label's text. Each binds SetFill to OnComplete as well as to Apply,
 * since the frame that ends a run no longer calls Apply. The two that follow a variable take its
 * new values through OnSetNumber, which moves the start and end points.
 */
#include "widgets/NumberCurves.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "framework/Invoker.h"
#include "widgets/WidgetWiring.h"

namespace UI {

// --- FloatCA ---

void FloatCA::OnEnable() {
    CompleteWith<&FloatCA::SetFill>(this);
    RequireWire(output, "FloatCA", "output", *this);
    if (!RequireWire(input, "FloatCA", "input", *this)) {
        return;
    }
    OnSetNumber(input->Value());
    subscriptions_.Add(input->ValueChange,
                       DelegateGeneric<float>::Bind<&FloatCA::OnSetNumber>(this));
    // Restarts the clock even if a run was left unfinished at deactivation, in which case
    // OnSetNumber did not call Play.
    Play();
}

void FloatCA::OnDisable() {
    subscriptions_.Clear();
}

void FloatCA::OnSetNumber(const float& n) {
    if (resetInInputSet || (resetIfInputIsLower && n < current)) {
        init = 0;
        // At 0 the factor cancels the old diff, so the output becomes 0 at once.
        SetFill(0);
    } else {
        init = current;
    }
    current = n;
    // Going from 3 to 8 gives init 3 and diff 5, so an evaluation of 0.5 outputs 5.5.
    diff = n - init;
    // A run in progress goes on toward the new value.
    if (!IsPlaying()) {
        Play();
    }
}

void FloatCA::SetFill(const float& f) {
    if (output) {
        output->Value(diff * f + init);
    }
}

// --- ImageFillCA ---

void ImageFillCA::Awake() {
    // Always, not only when playing on enable: a Play from outside must also end
    // exactly on the target.
    CompleteWith<&ImageFillCA::SetFill>(this);
}

void ImageFillCA::OnEnable() {
    if (!RequireWire(image, "ImageFillCA", "image", *this)) {
        return;
    }
    if (playOnEnable) {
        // The start point is fixed here, before the run; SetFill writes fillAmount but leaves
        // `current` alone, so the interpolation keeps its origin.
        current = resetOnEnable ? 0.0f : image->fillAmount;
        Play();
    } else if (resetOnEnable) {
        image->fillAmount = 0;
        current = 0;
    }
}

void ImageFillCA::Play(float delay) {
    // The callback can come due after this component is gone, so it checks the lifetime before
    // touching `this`.
    Invoker::Delayed(Invokable([this, alive = lifetime_.Watch()] {
                         if (!alive.expired()) {
                             Play();
                         }
                     }),
                     delay, 1, UpdateMode::Normal);
}

void ImageFillCA::SetFill(const float& f) {
    if (!image) {
        return;
    }
    // Read on each call, so a target that moves during a run shifts the end point.
    const float to = target ? target->Value() : targetStatic;
    const float t = std::clamp(f, 0.0f, 1.0f);
    image->fillAmount = current + (to - current) * t;
}

// --- IntCAText ---

std::int64_t RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    auto whole = static_cast<std::int64_t>(below);
    // 2.5 gives 2 and 3.5 gives 4. The test is against 0, not 1, because an odd negative number
    // leaves -1: -2.5 has floor -3 and goes up to -2.
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0)) {
        ++whole;
    }
    return whole;
}

void IntCAText::OnEnable() {
    CompleteWith<&IntCAText::SetFill>(this);
    RequireWire(text, "IntCAText", "text", *this);
    if (!RequireWire(number, "IntCAText", "number", *this)) {
        return;
    }
    if (serOnEnable) {
        OnSetNumber(number->Value());
    }
    subscriptions_.Add(number->ValueChange,
                       DelegateGeneric<std::int32_t>::Bind<&IntCAText::OnSetNumber>(this));
    Play();
}

void IntCAText::OnDisable() {
    subscriptions_.Clear();
}

void IntCAText::OnSetNumber(const std::int32_t& n) {
    // With resetOnEquals, activating again with an unchanged number counts from 0 once more;
    // without it init equals current and the label stands still.
    if (n < current || (n == current && resetOnEquals)) {
        init = 0;
        current = 0;
        if (text) {
            text->SetText("0");
        }
        return;
    }
    // Only activation starts the count; a running one picks the new value up.
    init = current;
    current = n;
}

void IntCAText::SetFill(const float& f) {
    if (number) {
        // Reading the variable again restores the end point after a reset put 0 in `current`, so
        // the count then runs from 0 to the new number.
        current = number->Value();
    }
    const double t = std::clamp(static_cast<double>(f), 0.0, 1.0);
    // From 10 to 20 at 0.25 this is 12.5, shown as 12. Working in double keeps the difference of
    // two far-apart integers from overflowing.
    const double shown = init + (static_cast<double>(current) - init) * t;
    if (text) {
        text->SetText(std::to_string(RoundHalfToEven(shown)));
    }
}

}  // namespace UI
