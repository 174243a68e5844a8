#pragma once
// The card that presents a badge the player has just earned, over every screen,
// with a burst of particles in the current area's colours. It goes by itself after
// `animationTime` seconds; a tap after the first second sends it away at once.
#include <cstdint>

#include "framework/Callbacks.h"
#include "framework/IntPtrVar.h"
#include "framework/SceneEvent.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"
#include "ui/UIBase.h"

namespace engine {
class SceneObject;
}
namespace engine::anim {
class Animator;
}
namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace UI {

class ParticleBurst;
class Strings;

class UIBadge : public UIBaseInit {
public:
    static constexpr float SKIP_AFTER = 1.0f;
    static constexpr float HIDE_AFTER_OUTRO = 1.0f;

    float animationTime = 4.0f;
    IntPtrVar* newBadgePointer = nullptr;
    ColorVar* primaryColor = nullptr;
    ColorVar* secondaryColor = nullptr;
    Callback* onNewTheme = nullptr;
    engine::ui::Image* card = nullptr;       // shows the badge's card picture
    engine::ui::Label* nameLabel = nullptr;  // optional: the badge's name
    engine::SceneObject* cardRoot =
        nullptr;  // what shows and hides; the component's object by default
    ParticleBurst* particles = nullptr;
    SceneEvent<> onIntro;
    SceneEvent<> onOutro;
    engine::anim::Animator* animator = nullptr;  // optional, with "Play" and "Stop"
    double showTime = 0;

    UIBadge();
    void Init() override;
    void OnNewBadge(const std::intptr_t& pointer);
    void OnNewTheme();
    void Outro();
    void Disable();
    bool cardShowing() const;

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::SceneObject& Root() const;
    Subscriptions subs_;
};

struct BadgeCard {
    engine::SceneObject* root = nullptr;
    UIBadge* badge = nullptr;
};
// A dimmed overlay named "BadgeCard" with the card, its title and the badge's name.
BadgeCard BuildBadgeCard(engine::SceneObject& overlays, const Strings& strings);

}  // namespace UI
