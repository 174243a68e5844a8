#include "widgets/ExpandingMesh.h"

#include <cstddef>

namespace UI {

void ExpandingMesh::Draw(engine::ui::UIDrawContext& context, const engine::ui::UINode& node) {
    if (!(color == builtColor_)) {
        SetVerticesDirty();
    }
    MeshGraphic::Draw(context, node);
}

void ExpandingMesh::OnPopulateMesh(engine::ui::MeshBuilder& mesh, const engine::Rect& localRect) {
    mesh.Clear();
    builtColor_ = color;
    const float w = localRect.width, h = localRect.height;
    // The node's space is relative to the pivot: localRect starts at -pivot × size.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const float x = (vertices[i].x - 0.5f) * range[i] + 0.5f;
        // The table's y points up; the canvas's points down.
        const float yUp = (vertices[i].y - 0.5f) * range[i] + 0.5f;
        mesh.AddVertex({localRect.x + w * x, localRect.y + h * (1.0f - yUp)}, color);
    }
    for (std::size_t t = 0; t < triangles.size(); t += 3) {
        mesh.AddTriangle(triangles[t], triangles[t + 1], triangles[t + 2]);
    }
}

}  // namespace UI
