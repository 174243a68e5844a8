/*
 * Each update scales the tilt, moves the baseline in acceleration towards it, and eases the node
 * towards the difference, held within limit on x and y.
 */
#include "effects/MoveLovalAcc.h"

#include <algorithm>
#include <cmath>

#include "effects/Nodes.h"
#include "engine/anim/Animatable.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Input.h"

void MoveLovalAcc::Update() {
    const float dt = world().clock().deltaTime();
    const engine::Vector3 device =
        accelerationSource ? accelerationSource() : engine::ui::Input::acceleration();
    const engine::Vector3 raw = device * scale;
    // The clamp makes a long frame land on the tilt instead of passing it.
    acceleration =
        engine::Vector3::Lerp(acceleration, raw, std::clamp(dt * returnSpeed, 0.0f, 1.0f));
    // Taken after the baseline has moved: from 0 towards a raw 1 with a factor of 0.2, the
    // baseline is 0.2 and the lean 0.8.
    finalAcc = raw - acceleration;
    const float bound = std::fabs(limit);  // a negative limit would make the clamp invalid
    position.x = std::clamp(finalAcc.x, -bound, bound);
    position.y = std::clamp(finalAcc.y, -bound, bound);
    position.z = 0;
    if (auto* node = effects::NodeOf(gameObject())) {
        node->SetLocalPosition(engine::Vector3::Lerp(node->localPosition(), position,
                                                     std::clamp(smooth * dt, 0.0f, 1.0f)));
    }
}
