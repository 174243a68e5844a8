#pragma once
// The primary "Confirmar" button the card and concept screens share.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Controls.h"

namespace Quiz {

// A full-width button named "Submit" at `y` on `page`, with its label.
engine::ui::Button& BuildSubmitButton(engine::SceneObject& page, const std::string& text, float x,
                                      float y, float width, float height);

}  // namespace Quiz
