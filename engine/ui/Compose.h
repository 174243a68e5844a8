#pragma once
// Small helpers for laying screens out in code: a child node at a rectangle, a
// fill that does not catch the pointer, and a label.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

SceneObject& Node(SceneObject& parent, const std::string& name, float x, float y, float w, float h);
Image& Fill(SceneObject& o, Color c, Shape shape = Shape::Rectangle, float radius = 24);
Label& Text(SceneObject& parent, const std::string& name, float x, float y, float w, float h,
            const std::string& text, float size, bool bold, Color color,
            render::TextAlign align = render::TextAlign::Left);

}  // namespace engine::ui
