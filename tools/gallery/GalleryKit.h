#pragma once
// The gallery's look, shared by its pages: the palette, the page grid, and the few
// parts every page is made of (fills that catch the pointer, captioned cards,
// primary buttons).
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
}

namespace gallery {

inline const engine::Color PAGE = engine::Color::FromHex(0xF4F6FA);
inline const engine::Color SURFACE = engine::Color::FromHex(0xFFFFFF);
inline const engine::Color BORDER = engine::Color::FromHex(0xE3E7EF);
inline const engine::Color TEXT = engine::Color::FromHex(0x1E2430);
inline const engine::Color SECONDARY = engine::Color::FromHex(0x667085);
inline const engine::Color PRIMARY = engine::Color::FromHex(0x2F6FEB);
inline const engine::Color PRIMARY_PRESSED = engine::Color::FromHex(0x2458BF);
inline const engine::Color DISABLED = engine::Color::FromHex(0xB8C4DA);
inline const engine::Color POINTS = engine::Color::FromHex(0xF5A524);
inline const engine::Color CORRECT = engine::Color::FromHex(0x1FA463);
inline const engine::Color WRONG = engine::Color::FromHex(0xE0453A);
inline const engine::Color TIMEOUT = engine::Color::FromHex(0x8A94A6);

constexpr float MARGIN = 32;
constexpr float PAD = 24;
constexpr float WIDTH = 720 - 2 * MARGIN;
constexpr float INNER = WIDTH - 2 * PAD;

// Unlike the shared fill, gallery fills catch the pointer.
engine::ui::Image& Paint(engine::SceneObject& o, engine::Color c,
                         engine::ui::Shape shape = engine::ui::Shape::Rectangle, float radius = 24);

// A white card with the software renderer's 2-point border and a caption above it;
// `y` is the caption's top, the card starts 32 below.
engine::SceneObject& Card(engine::SceneObject& parent, const std::string& name,
                          const std::string& caption, float y, float h);

engine::ui::Button& MakeButton(engine::SceneObject& parent, const std::string& name, float x,
                               float y, float w, float h, const std::string& label);

}  // namespace gallery
