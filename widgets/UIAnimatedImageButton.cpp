/*
 * Keeps a button's picture or tint, its selection and its caller's callback and handle together. A
 * click selects the button first and then passes the button itself to the callback, which can read
 * the handle from it.
 */
#include "widgets/UIAnimatedImageButton.h"

#include "engine/anim/Animator.h"
#include "engine/render/Picture.h"
#include "engine/ui/Image.h"

namespace UI {

void UIAnimatedImageButton::Configure(std::shared_ptr<engine::render::Picture> sprite,
                                      ClickCallback onClick, std::intptr_t callbackDataPointer) {
    SetSelected(false);
    if (image) {
        // Without a picture the image would draw its plain shape: a grey box, not "nothing".
        image->SetEnabled(sprite != nullptr);
        // Moved only after the null test above, since the move empties sprite.
        image->sprite = std::move(sprite);
    }
    callback = std::move(onClick);
    callbackDataPointer_ = callbackDataPointer;
}

void UIAnimatedImageButton::Configure(const engine::Color& color, ClickCallback onClick,
                                      std::intptr_t callbackDataPointer) {
    if (image) {
        image->color = color;
    }
    callback = std::move(onClick);
    callbackDataPointer_ = callbackDataPointer;
}

void UIAnimatedImageButton::OnClick() {
    SetSelected(true);
    if (callback) {
        callback(*this);
    }
}

void UIAnimatedImageButton::SetSelected(bool selected) {
    selected_ = selected;
    if (animator) {
        // -1 means the hash has not been looked up yet; later calls reuse the stored id.
        if (selectId_ == -1) {
            selectId_ = engine::anim::Animator::StringToHash("Select");
        }
        animator->SetBool(selectId_, selected);
    }
}

}  // namespace UI
