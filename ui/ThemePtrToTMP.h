#pragma once
// A label naming the question theme a pointer variable refers to (the player's best
// or worst theme), "-" while there is none. It follows the pointer while shown.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"

namespace engine::ui {
class Label;
}

namespace UI {

class ThemePtrToTMP : public engine::Component {
public:
    static constexpr const char* NO_THEME = "-";

    engine::ui::Label* label = nullptr;
    IntPtrVar* pointer = nullptr;
    // Put before the name (or the dash), so one label can say what it names.
    std::string prefix;

    void Show(const std::intptr_t& handle);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace UI
