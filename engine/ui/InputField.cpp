/*
 * Keeps the text of a one-line field and pushes it to its labels as it changes. Typed text,
 * Backspace and SetText pass through Filter and raise onValueChanged when the result differs,
 * while a composition is held apart until text is committed. Focus and Blur keep the field's own
 * flag, the event system's focus and the renderer's text input in step.
 */
#include "engine/ui/InputField.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

// Continuation bytes have the form 10xxxxxx, so counting the other bytes counts code points: "é"
// is two bytes and counts once.
int Utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) {
        n += (c & 0xC0) != 0x80;
    }
    return n;
}

namespace {
// Code points of UTF-8 text, each as its own byte string; broken bytes are dropped.
template <class F>
void ForEachCodePoint(const std::string& s, F f) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        std::size_t len = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
        if (len == 0 || i + len > s.size()) {
            ++i;
            continue;
        }
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            ok = ok && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        }
        if (ok) {
            f(s.substr(i, len));
        }
        // A broken sequence moves on by one byte, so a good character right behind it survives:
        // for bytes C3 41 the C3 is dropped and the "A" is kept.
        i += ok ? len : 1;
    }
}
}  // namespace

std::string InputField::Filter(const std::string& in) const {
    std::string out;
    int count = 0;
    ForEachCodePoint(in, [&](const std::string& cp) {
        // The limit counts characters already accepted, so dropped line breaks or letters in a
        // digits-only field use none of it.
        if (characterLimit > 0 && count >= characterLimit) {
            return;
        }
        if (cp == "\n" || cp == "\r" || cp == "\t") {
            return;
        }
        if (contentType == ContentType::IntegerNumber &&
            !(cp.size() == 1 && cp[0] >= '0' && cp[0] <= '9')) {
            return;
        }
        out += cp;
        ++count;
    });
    return out;
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = Filter(text);
    Refresh();
}

void InputField::SetText(const std::string& text) {
    // Compared after filtering, so typing past the limit or a letter into a digits-only field
    // raises no event.
    const std::string next = Filter(text);
    if (next == text_) {
        return;
    }
    text_ = next;
    Refresh();
    onValueChanged.Invoke(text_);
}

std::string InputField::DisplayText() const {
    std::string shown;
    if (contentType == ContentType::Password) {
        for (int i = 0; i < Utf8Length(text_); ++i) {
            shown += "\u2022";
        }
    } else {
        shown = text_;
    }
    if (!composition_.empty()) {
        shown += composition_;
    }
    return shown;
}

void InputField::Refresh() {
    if (textLabel) {
        // The caret is a thin bar drawn by the canvas; the label shows plain text.
        textLabel->richText = false;
        textLabel->SetText(DisplayText());
    }
    if (placeholder) {
        placeholder->gameObject().SetActive(text_.empty() && composition_.empty());
    }
}

void InputField::Focus() {
    if (focused_ || !interactable) {
        return;
    }
    focused_ = true;
    // Restarting the clock makes the caret visible as soon as the field gains focus.
    caretClock_ = 0;
    EventSystem::SetFocus(this);
    if (render::Graphics* g = render::Graphics::Current()) {
        if (const UINode* n = gameObject().GetComponent<UINode>()) {
            g->renderer().StartTextInput(n->screenRect());
        }
    }
}

void InputField::Blur() {
    if (!focused_) {
        return;
    }
    // Cleared before anything is called, so a nested Blur returns at once and onEndEdit is raised
    // once per focus.
    focused_ = false;
    composition_.clear();
    Refresh();
    // If another field already holds the focus, text input is left running for it.
    if (EventSystem::focus() == this) {
        EventSystem::SetFocus(nullptr);
        if (render::Graphics* g = render::Graphics::Current()) {
            g->renderer().StopTextInput();
        }
    }
    onEndEdit.Invoke(text_);
}

void InputField::OnTextInput(const std::string& typed) {
    composition_.clear();
    SetText(text_ + typed);
    // SetText skips its refresh when the text stays the same, yet the finished composition must
    // still leave the label.
    Refresh();
}

void InputField::OnComposition(const std::string& composing) {
    composition_ = composing;
    Refresh();
}

void InputField::OnKey(const std::string& key) {
    if (key == "Backspace") {
        if (!composition_.empty()) {
            return;  // the input method edits its own composition
        }
        std::string t = text_;
        // Removes the continuation bytes and then the lead byte, so one press deletes a whole code
        // point.
        while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80) {
            t.pop_back();
        }
        if (!t.empty()) {
            t.pop_back();
        }
        SetText(t);
    } else if (key == "Return" || key == "Tab") {
        Blur();
    }
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (interactable && isActiveAndEnabled()) {
        Focus();
    }
}

void InputField::OnDisable() {
    if (focused_) {
        Blur();
    }
}

bool InputField::caretVisible() const {
    // Half a second on, half a second off: 0.3 s gives 0 and shows the caret, 0.7 s gives 1 and
    // hides it.
    return focused_ && static_cast<long long>(caretClock_ * 2.0) % 2 == 0;
}

void InputField::LateUpdate() {
    if (focused_) {
        caretClock_ += world().clock().unscaledDeltaTime();
    }
}

}  // namespace engine::ui
