#pragma once
// The shared layout of the three pages shown after an answer: a band in the
// result's colour with its symbol and title, a card with what to know, and the
// continue button.
#include <string>

#include "engine/core/Math.h"
#include "ui/ScreenKit.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Label;
}

namespace UI {

struct ResultPageParts {
    engine::SceneObject* page = nullptr;
    engine::SceneObject* card = nullptr;
    engine::ui::Label* title = nullptr;
    engine::ui::Label* body = nullptr;
    Kit::ButtonParts next;
};

ResultPageParts BuildResultPage(engine::SceneObject& screens, const std::string& name,
                                engine::Color colour, const std::string& symbol,
                                const std::string& title, const std::string& body,
                                const std::string& next);

}  // namespace UI
