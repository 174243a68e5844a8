#pragma once
// Fades a graphic in or out and switches its object with the fade: the object becomes
// active as a fade in starts and inactive when a fade out reaches 0.
#include "engine/core/Component.h"

namespace engine::ui {
class Graphic;
}

namespace UI {

class AlphaActive : public engine::Component {
public:
    engine::ui::Graphic* graphic = nullptr;
    float time = 0.25f;  // opacity gained or lost per second
    float scale = 1;     // +1 fading in, -1 fading out
    float val = 0;       // the current opacity

    // Starts fading in (true) or out (false) from where the opacity is.
    void SetActive(bool show);
    // Shown or hidden at once, without a fade.
    void ShowImd();
    void HideImd();

protected:
    void Update() override;

private:
    void ApplyOpacity();
};

}  // namespace UI
