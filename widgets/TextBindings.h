#pragma once
// Bindings from variables to text: an input field from a StringVar, and labels from
// a FloatVar, an IntVar or a StringVar (optionally through a format with {0}).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

namespace engine::ui {
class InputField;
class Label;
}  // namespace engine::ui

namespace UI {

// The shortest text that reads back as the same float ("0.1", "3", "1e+20").
std::string GeneralNumberFormat(float value);

// The field's text = the value, on activation and on every change, when it differs.
class TMPInputStringVar : public engine::Component {
public:
    engine::ui::InputField* input = nullptr;
    StringVar* stringVar = nullptr;

    void Apply(const std::string& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

// Label = the value in general number format, on activation and on every change.
class TMPTextFloatVar : public engine::Component {
public:
    engine::ui::Label* input = nullptr;
    FloatVar* intVar = nullptr;

    void Apply(const float& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

// Label = the value in decimal, on activation and on every change, except the value
// `exeption`, which leaves the label as it is.
class TMPTextIntVar : public engine::Component {
public:
    engine::ui::Label* input = nullptr;
    IntVar* intVar = nullptr;
    std::int32_t exeption = 0;

    void Apply(const std::int32_t& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

// Label = the value, or `formating` with every {0} replaced by it when set; on
// activation and on every change.
class TMPTextStringVar : public engine::Component {
public:
    engine::ui::Label* text = nullptr;
    StringVar* stringVar = nullptr;
    std::string formating;

    void Apply(const std::string& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace UI
