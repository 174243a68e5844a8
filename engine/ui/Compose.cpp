/*
 * Builds UI objects in code: each helper attaches components to an object and returns a reference
 * for further changes, and Text builds on Node for its placement.
 */
#include "engine/ui/Compose.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

SceneObject& Node(SceneObject& parent, const std::string& name, float x, float y, float w,
                  float h) {
    SceneObject& o = parent.CreateChild(name);
    o.AddComponent<UINode>().Place(x, y, w, h);
    return o;
}

// With raycastTarget off, HitWalk passes over the image, so a press can reach another graphic on
// this object or a node behind it.
Image& Fill(SceneObject& o, Color c, Shape shape, float radius) {
    auto& img = o.AddComponent<Image>();
    img.color = c;
    img.shape = shape;
    img.cornerRadius = radius;
    img.raycastTarget = false;
    return img;
}

Label& Text(SceneObject& parent, const std::string& name, float x, float y, float w, float h,
            const std::string& text, float size, bool bold, Color color, render::TextAlign align) {
    SceneObject& o = Node(parent, name, x, y, w, h);
    auto& l = o.AddComponent<Label>();
    l.SetText(text);
    l.fontSize = size;
    l.bold = bold;
    l.color = color;
    l.align = align;
    return l;
}

}  // namespace engine::ui
