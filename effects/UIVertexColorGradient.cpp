/*
 * Keeps the corner colours up to date on every second LateUpdate and marks the vertices dirty, and
 * OnPopulateMesh builds the quad from those colours.
 */
#include "effects/UIVertexColorGradient.h"

#include "engine/core/World.h"

namespace {
using GradientDelegate = Delegate<VertexColorGradient>;
}

void UIVertexColorGradient::OnEnable() {
    if (!vertexColorGradientVar) {
        return;
    }
    if (applyOnEnable) {
        // Queued, not set, so the present value fades in like a later one.
        AddGradientTransition(vertexColorGradientVar->Value());
    }
    subscriptions_.Add(vertexColorGradientVar->ValueSet,
                       GradientDelegate::Bind<&UIVertexColorGradient::AddGradientTransition>(this));
}

void UIVertexColorGradient::OnDisable() {
    subscriptions_.Clear();
}

void UIVertexColorGradient::LateUpdate() {
    if (!gradient.Valid()) {
        return;
    }
    if (frame++ % 2 == 0) {
        return;
    }
    const float dt = world().clock().deltaTime();
    if (!gradientQueue.empty() && !colors.empty()) {
        // Doubled because every other frame is skipped, which keeps the fade at its speed in real
        // seconds.
        FadeStep(transitionSpeed * dt * 2);
    } else {
        colors = gradient.Evaluate(time);
    }
    AdvanceTime(dt);
    SetVerticesDirty();
}

void UIVertexColorGradient::OnPopulateMesh(engine::ui::MeshBuilder& mesh, const engine::Rect& r) {
    mesh.Clear();
    if (colors.size() < 4) {
        return;
    }
    // Colours run top-left, bottom-left, bottom-right, top-right, but the vertices start at
    // bottom-left, hence the order 1, 0, 3, 2. yMax is the bottom edge.
    mesh.AddVertex({r.x, r.yMax()}, colors[1]);
    mesh.AddVertex({r.x, r.y}, colors[0]);
    mesh.AddVertex({r.xMax(), r.y}, colors[3]);
    mesh.AddVertex({r.xMax(), r.yMax()}, colors[2]);
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(2, 3, 0);
}
