/*
 * Finds a graphic's node and draws mesh graphics, caching the mesh in local space and transforming
 * it to the screen on each draw.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UINode.h"

namespace engine::ui {

UINode* Graphic::node() const {
    return gameObject().GetComponent<UINode>();
}

void MeshGraphic::Draw(UIDrawContext& context, const UINode& node) {
    const Rect r = node.localRect();
    // Only a dirty mark or a changed rectangle rebuilds the mesh; moving or fading the node reuses
    // it.
    if (dirty_ || !(r == builtFor_)) {
        mesh_.Clear();
        OnPopulateMesh(mesh_, r);
        builtFor_ = r;
        dirty_ = false;
    }
    const auto& v = mesh_.vertices();
    if (v.empty()) {
        return;
    }
    screen_.resize(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        Color c = v[i].color;
        c.a *= context.alpha;
        screen_[i] = {context.toScreen.Apply(v[i].position), c, {0, 0}};
    }
    context.batch.Triangles(nullptr, screen_.data(), static_cast<int>(screen_.size()),
                            mesh_.indices().data(), static_cast<int>(mesh_.indices().size()));
}

}  // namespace engine::ui
