/*
 * Keeps one process-wide list of moves and steps it from a hook component in the attached world.
 * MoveTo adds an entry, Advance moves each target, and finished or cancelled entries are only
 * marked until Advance sweeps them out. That marking lets completion callbacks start or cancel
 * tweens, or destroy targets, while the list is being walked.
 */
#include "engine/anim/Tween.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine::anim {

namespace {

struct Entry {
    TweenId id;
    Animatable* target;
    Vector3 from;
    Vector3 to;
    float duration;
    float delay;
    float elapsed = 0;
    bool started = false;
    bool done = false;
    AnimationCurve ease;
    std::function<void()> onComplete;
};

struct Service {
    std::vector<Entry> entries;
    TweenId nextId = 1;
    World* attached = nullptr;
    bool advancing = false;
};

Service& S() {
    static Service s;
    return s;
}

// Lives in the world's kept-alive scene and steps the tweens after the updates; when
// the world goes, so does the hook, and the next world gets its own.
class TweenDriver final : public Component {
protected:
    void LateUpdate() override { Tween::Advance(world().clock().deltaTime()); }
    // Forgets the world only if it is still the attached one. A stale pointer could equal the
    // address of a later world, which would then get no hook.
    void OnDestroy() override {
        if (S().attached == &world()) {
            S().attached = nullptr;
        }
    }
};

}  // namespace

Animatable::~Animatable() {
    // Drops the raw pointers that entries hold to this object; Advance would otherwise use a dead
    // target.
    Tween::CancelAll(*this);
}

void Tween::Attach(World& world) {
    Service& s = S();
    if (s.attached == &world) {
        return;
    }
    s.attached = &world;
    SceneObject& host = world.persistentScene().CreateObject("TweenService");
    host.AddComponent<TweenDriver>();
}

TweenId Tween::MoveTo(Animatable& target, Vector3 worldPosition, float seconds, float delay,
                      AnimationCurve ease, std::function<void()> onComplete) {
    Service& s = S();
    if (World* w = World::Current()) {
        Attach(*w);
    }
    // Two moves would fight over one position. The replaced one ends where it is, and its
    // onComplete does not run.
    for (auto& e : s.entries) {
        if (e.target == &target) {
            e.done = true;
            e.target = nullptr;
        }
    }
    Entry e{
        s.nextId++, &target, {},    worldPosition,   std::max(seconds, 0.0f), std::max(delay, 0.0f),
        0,          false,   false, std::move(ease), std::move(onComplete)};
    s.entries.push_back(std::move(e));
    return s.entries.back().id;
}

void Tween::Cancel(TweenId id) {
    for (auto& e : S().entries) {
        if (e.id == id) {
            e.done = true;
            e.target = nullptr;
        }
    }
}

void Tween::CancelAll(const Animatable& target) {
    for (auto& e : S().entries) {
        if (e.target == &target) {
            e.done = true;
            e.target = nullptr;
        }
    }
}

bool Tween::IsRunning(TweenId id) {
    for (const auto& e : S().entries) {
        if (e.id == id) {
            return !e.done;
        }
    }
    return false;
}

bool Tween::IsTweening(const Animatable& target) {
    for (const auto& e : S().entries) {
        if (e.target == &target && !e.done) {
            return true;
        }
    }
    return false;
}

std::size_t Tween::ActiveCount() {
    std::size_t n = 0;
    for (const auto& e : S().entries) {
        n += !e.done;
    }
    return n;
}

// A call made from within a callback returns at once, since a nested sweep would shift the entries
// under the outer walk.
void Tween::Advance(float deltaTime) {
    Service& s = S();
    if (s.advancing) {
        return;
    }
    s.advancing = true;
    // Completion callbacks may start tweens: walk by index over what was there.
    const std::size_t count = s.entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (s.entries[i].done || !s.entries[i].target) {
            continue;
        }
        Entry& e = s.entries[i];
        e.elapsed += deltaTime;
        if (e.elapsed < e.delay) {
            continue;
        }
        if (!e.started) {
            e.started = true;
            // Read when the delay is over, not when the move was requested, so the target may move
            // in the meantime without a jump.
            e.from = e.target->worldPosition();
        }
        // With a delay of 0.5 and a duration of 2, an elapsed time of 1.5 gives t = 0.5. Zero
        // duration arrives at once.
        const float t = e.duration > 0 ? std::min((e.elapsed - e.delay) / e.duration, 1.0f) : 1.0f;
        const float k = e.ease.keys.empty() ? t : e.ease.Evaluate(t);
        e.target->SetWorldPosition(Vector3::Lerp(e.from, e.to, k));
        if (t >= 1.0f) {
            // Marked before the callback, so IsRunning is already false inside it.
            e.done = true;
            auto done = std::move(e.onComplete);
            if (done) {
                done();  // may push_back: `e` is not used after this
            }
        }
    }
    // Moves started by callbacks are not done, so they stay and take their first step in the next
    // Advance.
    std::erase_if(s.entries, [](const Entry& e) { return e.done; });
    s.advancing = false;
}

}  // namespace engine::anim
