/*
 * Throws a ring of dots outwards and moves them by a closed formula of the time since Play. Play
 * picks each dot's start, velocity and colour and resets the age; Update then places and fades the
 * dots until the lifetime is over. AddParticleBurst creates the dots hidden, so nothing shows
 * before the first Play.
 */
#include "ui/ParticleBurst.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Compose.h"
#include "engine/ui/Image.h"
#include "engine/ui/UINode.h"

namespace UI {

void ParticleBurst::Play() {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    motion_.assign(dots.size(), {});
    for (std::size_t i = 0; i < dots.size(); ++i) {
        auto* dot = dots[i];
        if (!dot) {
            continue;
        }
        // Each dot gets its own slice of the circle and lands in the first half of it. With 12
        // dots, dot 3 flies at 90 to 105 degrees, which keeps the ring even but not regular.
        const float angle = 2 * std::numbers::pi_v<float> *
                            (static_cast<float>(i) + unit(random_) * 0.5f) /
                            static_cast<float>(dots.size());
        const float v = speed * (0.5f + unit(random_) * 0.5f);
        auto* node = dot->node();
        // The velocity's last term is a push against gravity: at speed 420, 168 is taken off y.
        motion_[i] = {node ? node->anchoredPosition : engine::Vector2{},
                      {std::cos(angle) * v, std::sin(angle) * v - speed * 0.4f}};
        dot->color = startColor.Evaluate(unit(random_));
        dot->gameObject().SetActive(true);
    }
    age_ = 0;
}

void ParticleBurst::Update() {
    if (!playing()) {
        return;
    }
    age_ += world().clock().deltaTime();
    // Capped so that a long frame cannot push alpha below zero. Halfway through 1.2 seconds, alpha
    // is 0.5 and gravity has added 64.8 to y.
    const float t = std::min(age_, lifetime);
    // Dots added since the last Play have no motion yet and are left alone.
    for (std::size_t i = 0; i < dots.size() && i < motion_.size(); ++i) {
        auto* dot = dots[i];
        if (!dot || !dot->node()) {
            continue;
        }
        const auto& m = motion_[i];
        dot->node()->anchoredPosition = {m.start.x + m.velocity.x * t,
                                         m.start.y + m.velocity.y * t + 0.5f * gravity * t * t};
        dot->color.a = 1.0f - t / lifetime;
        if (age_ >= lifetime) {
            // Back to the start point, so the next Play begins from the same place.
            dot->node()->anchoredPosition = m.start;
            dot->gameObject().SetActive(false);
        }
    }
}

ParticleBurst& AddParticleBurst(engine::SceneObject& parent, int count, float size) {
    auto& burst = parent.AddComponent<ParticleBurst>();
    const auto* node = parent.GetComponent<engine::ui::UINode>();
    // Without a UINode the box equals the dot size, which makes the centring offset zero.
    const engine::Vector2 box = node ? node->size() : engine::Vector2{size, size};
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& d =
            engine::ui::Node(parent, "Particle" + std::to_string(i), box.x / 2 - size / 2,
                             box.y / 2 - size / 2, size, size);
        auto& img = engine::ui::Fill(d, engine::Color::White(), engine::ui::Shape::Circle);
        img.raycastTarget = false;
        d.SetActive(false);
        burst.dots.push_back(&img);
    }
    return burst;
}

}  // namespace UI
