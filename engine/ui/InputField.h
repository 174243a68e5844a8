#pragma once
// A one-line text field. A tap focuses it and opens text input (input methods work:
// their composition shows until committed). Digits-only and masked modes, a maximum
// length in characters. Assigning the text raises onValueChanged like typing does.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Label;

class InputField : public Component, public PointerHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Password };

    Label* textLabel = nullptr;
    Label* placeholder = nullptr;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    Color caretColor = Color::FromHex(0x2F6FEB);

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Filters and limits the text as typing would, then raises onValueChanged when it
    // changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    bool focused() const { return focused_; }
    void Focus();
    void Blur();

    // Keyboard input while focused (the event system routes it here).
    void OnTextInput(const std::string& typed);
    void OnComposition(const std::string& composing);
    void OnKey(const std::string& key);

    bool HandlesPress() const override { return true; }
    void OnPointerClick(const PointerEvent& e) override;
    // What the label shows: the text, masked, with the composition and caret.
    std::string DisplayText() const;
    // The caret blinks twice a second while focused.
    bool caretVisible() const;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::string Filter(const std::string& in) const;
    void Refresh();
    std::string text_;
    std::string composition_;
    bool focused_ = false;
    double caretClock_ = 0;
};

// Counts the characters of UTF-8 text.
int Utf8Length(const std::string& s);

}  // namespace engine::ui
