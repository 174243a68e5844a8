#pragma once
// Things drawn in a node's rectangle. The canvas calls Draw in tree order with the
// node-to-screen transform; LayoutController lets a component size or place nodes
// before drawing (labels that fit their text, aspect keepers, vertical lists).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawBatch.h"
#include "engine/render/Graphics.h"

namespace engine::ui {

class UINode;

struct UIDrawContext {
    render::Graphics& graphics;
    render::DrawBatch& batch;
    render::Affine2D toScreen;  // node space to output pixels
    float scale = 1;            // output pixels per canvas point
    float alpha = 1;            // opacity inherited from the node chain
};

class LayoutController {
public:
    virtual ~LayoutController() = default;
    // Sizes this node or places its children; `scale` is output pixels per point.
    virtual void ApplyLayout(UINode& node, float scale) = 0;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    // Takes pointer presses (and so blocks what lies below it).
    bool raycastTarget = true;

    virtual void Draw(UIDrawContext& context, const UINode& node) = 0;
    UINode* node() const;
    // Asks for the geometry to be made again before the next draw.
    void SetVerticesDirty() { dirty_ = true; }

protected:
    bool dirty_ = true;
};

// Triangles made by code, with vertex colours, in the node's space (relative to the
// pivot, y down). Vertex colours are drawn as given; only the node chain's opacity
// is applied on top.
class MeshBuilder {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int AddVertex(Vector2 position, Color color) {
        vertices_.push_back({position, color, {0, 0}});
        return static_cast<int>(vertices_.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<render::Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<render::Vertex> vertices_;
    std::vector<int> indices_;
};

class MeshGraphic : public Graphic {
public:
    void Draw(UIDrawContext& context, const UINode& node) override;
    const MeshBuilder& mesh() const { return mesh_; }

protected:
    // Fill `mesh` for the node's current rectangle; called when dirty or resized.
    virtual void OnPopulateMesh(MeshBuilder& mesh, const Rect& localRect) = 0;

private:
    MeshBuilder mesh_;
    Rect builtFor_;
    std::vector<render::Vertex> screen_;
};

}  // namespace engine::ui
