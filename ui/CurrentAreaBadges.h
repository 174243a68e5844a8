#pragma once
// The row of badges earned in the current area: one slot per badge, in stage order,
// the rest hidden; the animation parameter "Badge" counts them all, shown or not.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "framework/IntPtrVar.h"
#include "framework/Subscriptions.h"

namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Image;
}

namespace UI {

class CurrentAreaBadges : public engine::Component {
public:
    engine::anim::Animator* animator = nullptr;  // optional
    std::vector<engine::ui::Image*> images;
    IntPtrVar* badgesPtrVar = nullptr;
    int IDAnimtor = -1;
    // The shown slots stand in the middle of the row, `gap` apart, rather than from
    // its left end.
    bool centred = false;
    float gap = 16;

    void Show(const std::intptr_t& handle);
    // The number of badges the row was last given.
    int count() const { return count_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Centre();
    int count_ = 0;
    Subscriptions subs_;
};

}  // namespace UI
