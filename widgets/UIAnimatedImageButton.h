#pragma once
// A picture button that stands for one object of its caller: it shows a picture or a
// colour, plays its "Select" look, and hands itself to the caller's callback on a
// click, so the caller reads back which object was chosen.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/Delegate.h"

namespace engine::anim {
class Animator;
}
namespace engine::render {
class Picture;
}
namespace engine::ui {
class Image;
}

namespace UI {

class UIAnimatedImageButton : public engine::Component {
public:
    using ClickCallback = DelegateGeneric<UIAnimatedImageButton>;

    // Optional; its bool "Select" shows the selection.
    engine::anim::Animator* animator = nullptr;
    engine::ui::Image* image = nullptr;
    ClickCallback callback;

    // Deselects, shows the picture (none hides the image) and keeps the callback and handle.
    void Configure(std::shared_ptr<engine::render::Picture> sprite, ClickCallback onClick,
                   std::intptr_t callbackDataPointer);
    // Tints the image; the selection stays as it is.
    void Configure(const engine::Color& color, ClickCallback onClick,
                   std::intptr_t callbackDataPointer);
    void OnClick();
    void SetSelected(bool selected);

    // The caller's handle given with the last Configure; 0 before any.
    std::intptr_t CallbackDataPointer() const { return callbackDataPointer_; }
    bool selected() const { return selected_; }

private:
    std::intptr_t callbackDataPointer_ = 0;
    bool selected_ = false;
    int selectId_ = -1;
};

}  // namespace UI
