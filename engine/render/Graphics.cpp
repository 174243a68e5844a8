/*
 * Turns the active cameras and drawables into ordered draws through one shared batch, and keeps
 * shape masks and loaded pictures in maps so they are built on demand. RenderCameras picks and
 * orders the cameras, then hands them to RenderCamera, which filters drawables by layer, sorts
 * them and lets them add to the batch. The batch has to be flushed before the renderer's target
 * changes, or queued triangles would land in the wrong picture. The camera and drawable lists are
 * members refilled on each call, so their capacity carries over between frames.
 */
#include "engine/render/Graphics.h"

#include <algorithm>

#include "engine/render/StableSort.h"
#include "engine/render/World2D.h"

namespace engine::render {

namespace {
Graphics* g_current = nullptr;
}

Graphics* Graphics::Current() {
    return g_current;
}
void Graphics::SetCurrent(Graphics* graphics) {
    g_current = graphics;
}

Graphics::Graphics(Renderer& renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts), batch_(renderer) {
    cameras_.reserve(16);
    // Called for its side effect: it gives the batch its solid texture before the first draw.
    White();
    sorted_.reserve(256);
    // The first context made becomes the current one; later ones leave it alone until SetCurrent
    // is called.
    if (!g_current) {
        g_current = this;
    }
}

Graphics::~Graphics() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

Texture* Graphics::White() {
    if (!white_) {
        white_ = std::make_unique<Picture>(Image(1, 1, 0xFFFFFFFFu), "white");
    }
    Texture* t = white_->GetTexture(renderer_);
    batch_.SetSolidTexture(t);
    return t;
}

Picture& Graphics::RoundedRect(int radiusPixels) {
    // Clamped before the lookup, so radius 0 and radius 1 share one entry.
    radiusPixels = std::clamp(radiusPixels, 1, 512);
    auto& slot = rounded_[radiusPixels];
    // Made again if the batch was moved to another renderer since.
    if (!slot || !slot->DrawableBy(batch_.renderer())) {
        slot = std::make_unique<Picture>(RoundedRectMask(radiusPixels), "rounded");
        slot->ReleasePixelsAfterUpload();
        // The mask is 2r+2 wide, so two borders of r+1 use it up: radius 8 gives an 18-pixel mask
        // with borders of 9.
        const float b = static_cast<float>(radiusPixels + 1);
        for (float& x : slot->border) {
            x = b;
        }
    }
    return *slot;
}

Picture& Graphics::Circle(int diameterPixels) {
    diameterPixels = std::clamp(diameterPixels, 2, 1024);
    auto& slot = circles_[diameterPixels];
    // Made again if the batch was moved to another renderer since.
    if (!slot || !slot->DrawableBy(batch_.renderer())) {
        slot = std::make_unique<Picture>(CircleMask(diameterPixels), "circle");
        slot->ReleasePixelsAfterUpload();
    }
    return *slot;
}

Picture& Graphics::Ring(int diameterPixels, int thicknessPixels) {
    diameterPixels = std::clamp(diameterPixels, 2, 1024);
    auto& slot = rings_[{diameterPixels, thicknessPixels}];
    // Made again if the batch was moved to another renderer since.
    if (!slot || !slot->DrawableBy(batch_.renderer())) {
        slot = std::make_unique<Picture>(RingMask(diameterPixels, thicknessPixels), "ring");
        slot->ReleasePixelsAfterUpload();
    }
    return *slot;
}

std::shared_ptr<Picture> Graphics::LoadPicture(const std::string& path) {
    auto& slot = pictures_[path];
    if (!slot) {
        slot = Picture::Load(path);
    }
    return slot;
}

void Graphics::RenderCamera(Camera& camera) {
    Texture* target = camera.target ? camera.target->GetTexture(renderer_) : nullptr;
    // Going on with a null target would draw this camera over the screen instead.
    if (camera.target && !target) {
        return;
    }
    batch_.Flush();
    renderer_.SetTarget(target);
    renderer_.SetClip(nullptr);
    const int w = target ? target->width() : renderer_.width();
    const int h = target ? target->height() : renderer_.height();
    if (camera.clear) {
        renderer_.Clear(camera.clearColor);
    }
    const Affine2D view = camera.ViewTransform(w, h);
    sorted_.clear();
    for (WorldDrawable* d : ActiveDrawables()) {
        // The range test comes before the shift, because shifting a 32-bit value by a negative
        // count or by 32 and more is undefined.
        if (d->layer >= 0 && d->layer < 32 && (camera.cullingMask & (1u << d->layer)) != 0) {
            sorted_.push_back(d);
        }
    }
    // Drawables with equal sortingOrder compare as equal, so their order rests on the sort being
    // stable.
    StableSortSmall(sorted_.begin(), sorted_.end(),
                    [](const WorldDrawable* a, const WorldDrawable* b) {
                        return a->sortingOrder < b->sortingOrder;
                    });
    for (WorldDrawable* d : sorted_) {
        d->Draw(batch_, view);
    }
    batch_.Flush();
    renderer_.SetTarget(nullptr);
}

void Graphics::RenderCameras(Color screenClear) {
    cameras_.clear();
    for (Camera* c : ActiveCameras()) {
        if (c->continuous) {
            cameras_.push_back(c);
        }
    }
    StableSortSmall(cameras_.begin(), cameras_.end(),
                    [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Cameras into targets first, so the screen's cameras and the UI can show them.
    const bool screenCamera = std::any_of(cameras_.begin(), cameras_.end(),
                                          [](const Camera* c) { return !c->target && c->clear; });
    for (Camera* c : cameras_) {
        if (c->target) {
            RenderCamera(*c);
        }
    }
    renderer_.SetTarget(nullptr);
    // A screen camera with `clear` off does not count here, so it draws over screenClear and not
    // over the previous frame.
    if (!screenCamera) {
        renderer_.Clear(screenClear);
    }
    for (Camera* c : cameras_) {
        if (!c->target) {
            RenderCamera(*c);
        }
    }
}

}  // namespace engine::render
