#pragma once
// The gallery's look, shared by its pages: the palette, the page grid, and the few
// parts every page is made of (fills that catch the pointer, captioned cards,
// primary buttons).
#include <string>
#include "engine/ui/Palette.h"

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
}

namespace gallery {

using engine::ui::palette::BORDER;
using engine::ui::palette::CORRECT;
using engine::ui::palette::DISABLED;
using engine::ui::palette::PAGE;
using engine::ui::palette::POINTS;
using engine::ui::palette::PRIMARY;
using engine::ui::palette::PRIMARY_PRESSED;
using engine::ui::palette::SECONDARY;
using engine::ui::palette::SURFACE;
using engine::ui::palette::TEXT;
using engine::ui::palette::TIMEOUT;
using engine::ui::palette::WRONG;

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
