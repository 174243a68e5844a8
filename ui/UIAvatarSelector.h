#pragma once
// The character chooser: the woman on the left and the man on the right, each seen by
// its own camera; the chosen one is drawn on its highlighted layers. Choosing sets the
// avatar selection (which switches the active configurator) and submits.
#include <cstdint>

#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "ui/UIBase.h"

namespace engine::render {
class Camera;
}

namespace UI {

class UIAvatarSelector : public UIBase {
public:
    IntVar* avatarSelection = nullptr;
    SceneEvent<> onSubmit;
    engine::render::Camera* cameraLeft = nullptr;
    engine::render::Camera* cameraRight = nullptr;
    std::uint32_t normalLeft = 0;
    std::uint32_t normalRight = 0;
    std::uint32_t avatarLeft = 0;
    std::uint32_t avatarRight = 0;

    void SelectAvatar(std::int32_t index);
    // 2 highlights the man; anything else the woman.
    void ApplySelection(const std::int32_t& selection);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscriptions subscriptions_;
};

}  // namespace UI
