/*
 * Copies variable values into text widgets, one way only: no code here writes back to a variable.
 * Each OnEnable checks its wires, applies the current value at once and then subscribes Apply to
 * later changes, until OnDisable clears the subscription. A missing variable ends OnEnable early,
 * while a missing widget is only reported, so each Apply tests its widget again before using it.
 */
#include "widgets/TextBindings.h"

#include <charconv>
#include <cmath>

#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "widgets/WidgetWiring.h"

namespace UI {

std::string GeneralNumberFormat(float value) {
    // NaN and the infinities are taken out first, because to_chars would write them as "nan" and
    // "inf".
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The shortest form of a float needs well under 32 characters, so the conversion cannot run
    // out of room. to_chars writes no terminator; result.ptr marks the end of the text.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

using StringDelegate = DelegateGeneric<std::string>;

// --- TMPInputStringVar ---

void TMPInputStringVar::OnEnable() {
    RequireWire(input, "TMPInputStringVar", "input", *this);
    if (!RequireWire(stringVar, "TMPInputStringVar", "stringVar", *this)) {
        return;
    }
    // Shows the value already held; with the subscription alone, the field would keep its old text
    // until the next change.
    Apply(stringVar->Value());
    subscriptions_.Add(stringVar->ValueChange,
                       StringDelegate::Bind<&TMPInputStringVar::Apply>(this));
}

void TMPInputStringVar::OnDisable() {
    subscriptions_.Clear();
}

void TMPInputStringVar::Apply(const std::string& value) {
    // Only a real difference: setting the same text would raise the field's change
    // event and could echo back into the variable.
    if (input && input->text() != value) {
        input->SetText(value);
    }
}

// --- TMPTextFloatVar ---

void TMPTextFloatVar::OnEnable() {
    RequireWire(input, "TMPTextFloatVar", "input", *this);
    if (!RequireWire(intVar, "TMPTextFloatVar", "intVar", *this)) {
        return;
    }
    Apply(intVar->Value());
    subscriptions_.Add(intVar->ValueChange,
                       DelegateGeneric<float>::Bind<&TMPTextFloatVar::Apply>(this));
}

void TMPTextFloatVar::OnDisable() {
    subscriptions_.Clear();
}

void TMPTextFloatVar::Apply(const float& value) {
    if (input) {
        input->SetText(GeneralNumberFormat(value));
    }
}

// --- TMPTextIntVar ---

void TMPTextIntVar::OnEnable() {
    RequireWire(input, "TMPTextIntVar", "input", *this);
    if (!RequireWire(intVar, "TMPTextIntVar", "intVar", *this)) {
        return;
    }
    Apply(intVar->Value());
    subscriptions_.Add(intVar->ValueChange,
                       DelegateGeneric<std::int32_t>::Bind<&TMPTextIntVar::Apply>(this));
}

void TMPTextIntVar::OnDisable() {
    subscriptions_.Clear();
}

void TMPTextIntVar::Apply(const std::int32_t& value) {
    // With exeption at its default of 0, a change from 5 to 0 leaves "5" on the label.
    if (input && value != exeption) {
        input->SetText(std::to_string(value));
    }
}

// --- TMPTextStringVar ---

void TMPTextStringVar::OnEnable() {
    RequireWire(text, "TMPTextStringVar", "text", *this);
    if (!RequireWire(stringVar, "TMPTextStringVar", "stringVar", *this)) {
        return;
    }
    Apply(stringVar->Value());
    subscriptions_.Add(stringVar->ValueChange,
                       StringDelegate::Bind<&TMPTextStringVar::Apply>(this));
}

void TMPTextStringVar::OnDisable() {
    subscriptions_.Clear();
}

void TMPTextStringVar::Apply(const std::string& value) {
    if (!text) {
        return;
    }
    if (formating.empty()) {
        text->SetText(value);
        return;
    }
    static constexpr std::string_view PLACEHOLDER = "{0}";
    std::string shown;
    std::size_t from = 0;
    // Each pass copies the text before a placeholder, then the value, and resumes behind the
    // placeholder in formating, so a {0} inside the value itself is not expanded. With "HP
    // {0}/{0}" and "7", matches at 3 and 7 give "HP 7/7".
    for (std::size_t at; (at = formating.find(PLACEHOLDER, from)) != std::string::npos;) {
        shown.append(formating, from, at - from).append(value);
        from = at + PLACEHOLDER.size();
    }
    shown.append(formating, from, std::string::npos);
    text->SetText(shown);
}

}  // namespace UI
