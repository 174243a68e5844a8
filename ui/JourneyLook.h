#pragma once
// Small pieces of the journey screens' look: a drawn lock (the font has no lock
// glyph), the light "back" button beside a primary one, and the row of level dots.
#include <cstddef>
#include <string>

#include "framework/Variables.h"
#include "ui/ScreenKit.h"

namespace UI::Kit {

// A grey disc of `size` with a white padlock, at (x, y) under `parent`, named `name`.
engine::SceneObject& LockIcon(engine::SceneObject& parent, const std::string& name, float x,
                              float y, float size);
// A white button with a primary label and a border.
ButtonParts SecondaryButton(engine::SceneObject& parent, const std::string& name, float y,
                            const std::string& text, float x = MARGIN, float w = WIDTH);

// The width of a row of `count` level dots of `dot` points, `gap` apart.
float LevelDotsWidth(std::size_t count, float dot, float gap);
// One dot per level at (x, y) under `parent`, lit up to the current level.
engine::SceneObject& LevelDots(engine::SceneObject& parent, const std::string& name, float x,
                               float y, std::size_t count, float dot, float gap,
                               IntVar* totalLevels, IntVar* currentLevel);

}  // namespace UI::Kit
