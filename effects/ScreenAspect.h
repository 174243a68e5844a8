#pragma once
// The screen's width-to-height ratio kept in a variable, and nodes stretched by it.
#include <cstdint>
#include <functional>

#include "effects/Screen.h"
#include "effects/Wiring.h"
#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

class AspectChange : public engine::Component {
public:
    FloatVar* aspect = nullptr;
    // The last screen size seen.
    std::int32_t w = -1, h = -1;
    // Where the size comes from; the output being drawn to by default.
    std::function<effects::ScreenSize()> screenSize;

protected:
    void OnEnable() override;
    void LateUpdate() override;
};

class ScaleToAspect : public engine::Component {
public:
    FloatVar* aspect = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const float& value);
    Subscriptions subscriptions_;
};
