/*
 * Builds the quad once in Start, then rewrites only its corner colours in LateUpdate. Published
 * gradients reach the queue through the ValueSet subscription; LateUpdate fades through them one
 * at a time and samples the current gradient when none waits.
 */
#include "effects/BackgroundEffect.h"

#include "effects/Wiring.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/World2D.h"

namespace {
using GradientDelegate = Delegate<VertexColorGradient>;
}

void BackgroundEffect::OnEnable() {
    if (vertexColorGradientVar) {
        subscriptions_.Add(vertexColorGradientVar->ValueSet,
                           GradientDelegate::Bind<&BackgroundEffect::AddGradientTransition>(this));
    }
}

void BackgroundEffect::OnDisable() {
    // Only the subscription ends here: gradients already queued stay and fade in after the next
    // enabling.
    subscriptions_.Clear();
}

void BackgroundEffect::Start() {
    if (!meshFilter) {
        meshFilter = gameObject().GetComponent<engine::render::WorldMesh>();
    }
    if (!effects::Wired(meshFilter, "BackgroundEffect", "meshFilter")) {
        return;
    }
    // Corner 0 is the top-left one; the world's y grows downwards.
    meshFilter->vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    // Both triangles share the diagonal from top-left (0) to bottom-right (2).
    meshFilter->triangles = {0, 1, 2, 2, 3, 0};
    colors = gradient.Evaluate(0);
    // Corners without a colour (a gradient with fewer corners) are drawn white.
    meshFilter->colors = colors;
}

void BackgroundEffect::LateUpdate() {
    if (!meshFilter) {
        return;
    }
    const float dt = world().clock().deltaTime();
    if (!gradientQueue.empty()) {
        // At the default speed of 2 a fade takes about half a second.
        FadeStep(transitionSpeed * dt);
    } else {
        colors = gradient.Evaluate(time);
    }
    meshFilter->colors = colors;
    AdvanceTime(dt);
}
