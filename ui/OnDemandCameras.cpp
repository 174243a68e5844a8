/*
 * Saves camera redraws by hashing what each registered camera would show and comparing the hash
 * with that of its last draw. RenderChanged does this for each active camera and calls Render only
 * on a difference or a dirty mark. Add and MarkDirty set that mark, and a draw clears it.
 */
#include "ui/OnDemandCameras.h"

#include <algorithm>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/render/World2D.h"

namespace UI {

namespace {

namespace render = engine::render;

// FNV-1a over the bytes of each value.
class Print {
public:
    // Hashes raw bytes, so pass single scalars or pointers: padding inside a struct could differ
    // between equal values and cause needless draws.
    template <class T>
    Print& Add(const T& value) {
        // NOLINTNEXTLINE(bugprone-sizeof-expression): pointers are hashed by address, on purpose
        unsigned char bytes[sizeof(T)];
        // NOLINTNEXTLINE(bugprone-sizeof-expression): as above
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char b : bytes) {
            hash_ = (hash_ ^ b) * 1099511628211ull;
        }
        return *this;
    }
    Print& Add(const engine::Color& c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 1469598103934665603ull;
};

// The result depends on order, so drawables listed in a different order also count as a change.
std::uint64_t Fingerprint(const render::Camera& camera) {
    Print p;
    const engine::Vector2 centre = camera.center();
    p.Add(camera.cullingMask).Add(centre.x).Add(centre.y).Add(camera.zoom);
    p.Add(camera.target.get()).Add(camera.clear).Add(camera.clearColor);
    for (const render::WorldDrawable* d : render::ActiveDrawables()) {
        // The range test comes first because shifting by a negative amount or by 32 or more is
        // undefined. Layer 5 tests mask bit 32.
        if (d->layer < 0 || d->layer >= 32 || (camera.cullingMask & (1u << d->layer)) == 0) {
            continue;
        }
        const render::Affine2D t = d->transform();
        p.Add(d).Add(d->layer).Add(d->sortingOrder).Add(d->drawColor());
        p.Add(t.a).Add(t.b).Add(t.c).Add(t.d).Add(t.tx).Add(t.ty);
        if (const auto* s = dynamic_cast<const render::WorldSprite*>(d)) {
            p.Add(s->picture.get()).Add(s->size.x).Add(s->size.y).Add(s->pivot.x).Add(s->pivot.y);
            if (const auto* picture = dynamic_cast<const render::Picture*>(s->picture.get())) {
                // The picture's address stays the same when its content is redrawn; the version
                // tells the two apart.
                p.Add(picture->version());
            }
        }
    }
    return p.value();
}

}  // namespace

void OnDemandCameras::Add(render::Camera& camera) {
    camera.continuous = false;
    // Adding a camera twice leaves one entry, which is marked to draw again.
    Remove(camera);
    cameras_.push_back({&camera, 0, true});
}

void OnDemandCameras::Remove(render::Camera& camera) {
    std::erase_if(cameras_, [&](const Entry& e) { return e.camera == &camera; });
}

void OnDemandCameras::MarkDirty() {
    for (Entry& e : cameras_) {
        e.dirty = true;
    }
}

void OnDemandCameras::RenderChanged() {
    // A camera on its way out is dropped before its memory goes.
    std::erase_if(cameras_, [](const Entry& e) { return e.camera->destroyed(); });
    for (Entry& e : cameras_) {
        // An inactive camera keeps its dirty mark and old hash, so a pending draw happens once it
        // is active again.
        if (!e.camera->isActiveAndEnabled()) {
            continue;
        }
        const std::uint64_t print = Fingerprint(*e.camera);
        if (!e.dirty && print == e.drawn) {
            continue;
        }
        e.camera->Render();
        e.drawn = print;
        e.dirty = false;
        ++renderCount_;
    }
}

}  // namespace UI
