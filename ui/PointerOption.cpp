#include "ui/PointerOption.h"

#include "engine/anim/Animatable.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UINode.h"

namespace UI {

void PointerOption::Awake() {
    RegisterOperation(FUNC_HIDE, [this] { Hide(); });
    // From the first activation, not the first frame: a target set in the frame the
    // store first shows must not be missed.
    subs_.AddIf(target, &TransformVar::ValueSet,
                [this](engine::anim::Animatable* const& spot) { OnTarget(spot); });
    if (target && target->Value()) {
        OnTarget(target->Value());
    }
}

void PointerOption::Start() {
    if (!target || !target->Value()) {
        gameObject().SetActive(false);
    }
}

void PointerOption::OnDestroy() {
    subs_.Clear();
    CancelInvoke(FUNC_HIDE);
}

void PointerOption::OnTarget(engine::anim::Animatable* spot) {
    if (!spot) {
        Invoke(FUNC_HIDE, hiddenAnimationTime);
        onOutro.Invoke();
        return;
    }
    CancelInvoke(FUNC_HIDE);
    gameObject().SetActive(true);
    if (auto* node = gameObject().GetComponent<engine::ui::UINode>()) {
        // The marker's tip stands just above the spot.
        const engine::Vector3 at = spot->worldPosition();
        const float lift = node->size().y * 0.5f + 56;
        node->SetWorldPosition({at.x, at.y - lift, at.z});
    }
    onIntro.Invoke();
}

void PointerOption::Hide() {
    gameObject().SetActive(false);
    onHidden.Invoke();
}

}  // namespace UI
