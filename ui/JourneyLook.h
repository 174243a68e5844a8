#pragma once
// Small pieces of the journey screens' look: a drawn lock (the font has no lock
// glyph), and the light "back" button beside a primary one.
#include <string>

#include "ui/ScreenKit.h"

namespace UI::Kit {

// A grey disc of `size` with a white padlock, at (x, y) under `parent`, named `name`.
engine::SceneObject& LockIcon(engine::SceneObject& parent, const std::string& name, float x,
                              float y, float size);
// A white button with a primary label and a border.
ButtonParts SecondaryButton(engine::SceneObject& parent, const std::string& name, float y,
                            const std::string& text, float x = MARGIN, float w = WIDTH);

}  // namespace UI::Kit
