#pragma once
// A burst of round particles on the UI, for the badge card: each Play throws the
// dots out from the middle, coloured along `startColor`, and lets them fade.
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Image;
}

namespace UI {

class ParticleBurst : public engine::Component {
public:
    engine::Gradient startColor;
    float lifetime = 1.2f;
    float speed = 420;
    float gravity = 360;
    std::vector<engine::ui::Image*> dots;

    void Play();
    bool playing() const { return age_ < lifetime; }

protected:
    void Update() override;

private:
    struct Motion {
        engine::Vector2 start, velocity;
    };
    std::vector<Motion> motion_;
    float age_ = 1e9f;
    std::minstd_rand random_{20261224};
};

// `count` dots of `size` under `parent`'s centre, with the burst on `parent`.
ParticleBurst& AddParticleBurst(engine::SceneObject& parent, int count, float size);

}  // namespace UI
