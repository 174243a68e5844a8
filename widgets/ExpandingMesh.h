#pragma once
// The hexagonal radar chart: a centre and six corners, each corner pushed out from
// the centre by its `range` (0 at the centre, 1 at the node's edge).
#include <array>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace UI {

class ExpandingMesh : public engine::ui::MeshGraphic {
public:
    // Positions in the node's rectangle, 0 to 1, with y pointing up as the chart is
    // drawn (vertex 1 is the top corner); index 0 is the centre.
    static constexpr std::array<engine::Vector2, 7> vertices{{{0.5f, 0.5f},
                                                              {0.5f, 1.0f},
                                                              {0.067f, 0.75f},
                                                              {0.067f, 0.25f},
                                                              {0.5f, 0.0f},
                                                              {0.933f, 0.25f},
                                                              {0.933f, 0.75f}}};
    static constexpr std::array<int, 18> triangles{0, 2, 1, 0, 3, 2, 0, 4, 3,
                                                   0, 5, 4, 0, 6, 5, 0, 1, 6};

    // The extent of each vertex; range[0], the centre's, does not move it.
    std::array<float, 7> range{};

    ExpandingMesh() { raycastTarget = false; }
    // Vertex colours are baked in, so a new tint makes the geometry again.
    void Draw(engine::ui::UIDrawContext& context, const engine::ui::UINode& node) override;

protected:
    void OnPopulateMesh(engine::ui::MeshBuilder& mesh, const engine::Rect& localRect) override;

private:
    engine::Color builtColor_;
};

}  // namespace UI
