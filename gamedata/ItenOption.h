#pragma once
// One furnishing spot of the store: two alternative objects, of which the player
// picks one when the spot's stage is played. The spot's object name is the ID of
// the stage it belongs to.
#include <cstdint>

#include "engine/core/Component.h"
#include "framework/SceneEvent.h"
#include "framework/SubscriberList.h"

namespace engine {
class SceneObject;
}
namespace engine::anim {
class Animatable;
}

namespace GameData {

class ItenOption : public engine::Component {
public:
    engine::SceneObject* option01 = nullptr;  // choice 0
    engine::SceneObject* option02 = nullptr;  // choice 1
    std::int32_t selected = -1;
    SubscriberList<int> OnSelectIndex;
    SceneEvent<> onSelect;
    // Where the item camera looks while choosing; the spot's own node when none.
    engine::anim::Animatable* cameraTarget = nullptr;
    // The spot's own node (wired with the spot).
    engine::anim::Animatable* transform = nullptr;

    // The player's pick: 1 shows the second object, anything else the first.
    void SelectOption(int index);
    // A saved pick shown again, without events.
    void SelectOptionStatitc(int index);
    void ActivateAll();
    void DisableAll();
    engine::anim::Animatable* GetCameraTarget() const;

private:
    void Show(int index);
};

}  // namespace GameData
