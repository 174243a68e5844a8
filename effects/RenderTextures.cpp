/*
 * Passes a render target from its maker to its users through a shared variable.
 * DynamicRenderTexture makes the target and stores it there; the picture and camera components
 * take the present value when enabled and follow ValueSet until disabled. Either side may
 * therefore come first.
 */
#include "effects/RenderTextures.h"

#include <charconv>

#include "effects/Screen.h"
#include "effects/Wiring.h"
#include "engine/platform/Log.h"
#include "engine/render/Picture.h"
#include "engine/render/World2D.h"
#include "engine/ui/Image.h"

namespace {

using TargetPtr = std::shared_ptr<engine::render::RenderTarget>;
using TargetDelegate = Delegate<TargetPtr>;

// The shortest text that reads back as the same float ("0.5", "1", "0.75").
std::string GeneralNumber(float value) {
    // The shortest form of a float needs at most about 15 characters, so 32 are enough.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no closing zero, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

}  // namespace

void DynamicRenderTexture::Start() {
    effects::Wired(renderTextureObj, "DynamicRenderTexture", "renderTextureObj");
    if (applyOnStart) {
        Calculate(scale);
    }
}

void DynamicRenderTexture::Calculate(float newScale) {
    // The cast drops the fraction: a width of 1080 at scale 0.33 gives 356.
    const int side =
        static_cast<int>(static_cast<float>(effects::CurrentScreenSize().width) * newScale);
    // Reached with no screen, with a zero or negative scale, or with one too small for a single
    // pixel; the variable then keeps its last target.
    if (!(side > 0)) {
        engine::Log::Warning("DynamicRenderTexture: no render target of " +
                             GeneralNumber(newScale) + " × the screen width");
        return;
    }
    auto target = std::make_shared<engine::render::RenderTarget>(
        side, side, textureName + " " + GeneralNumber(newScale));
    // Without a variable nothing else holds the new target, and it is freed on return.
    if (renderTextureObj) {
        renderTextureObj->Value(target);
    }
}

void RenderTextureToRawImage::OnEnable() {
    effects::Wired(rawImageTarget, "RenderTextureToRawImage", "rawImageTarget");
    if (!effects::Wired(renderTextureObj, "RenderTextureToRawImage", "renderTextureObj")) {
        return;
    }
    // The subscription tells only of later targets, so one published earlier is taken here.
    Apply(renderTextureObj->Value());
    subscriptions_.Add(renderTextureObj->ValueSet,
                       TargetDelegate::Bind<&RenderTextureToRawImage::Apply>(this));
}

void RenderTextureToRawImage::OnDisable() {
    subscriptions_.Clear();
}

void RenderTextureToRawImage::Apply(const TargetPtr& target) {
    if (rawImageTarget) {
        // A null target is passed on too, unlike in the camera's Apply.
        rawImageTarget->texture = target;
    }
}

void RenderTextureVarToCamera::OnEnable() {
    effects::Wired(cameraTarger, "RenderTextureVarToCamera", "cameraTarger");
    if (!effects::Wired(renderTextureObj, "RenderTextureVarToCamera", "renderTextureObj")) {
        return;
    }
    Apply(renderTextureObj->Value());
    subscriptions_.Add(renderTextureObj->ValueSet,
                       TargetDelegate::Bind<&RenderTextureVarToCamera::Apply>(this));
}

void RenderTextureVarToCamera::OnDisable() {
    subscriptions_.Clear();
}

void RenderTextureVarToCamera::Apply(const TargetPtr& target) {
    // A camera without a target draws over the screen; one meant for a texture keeps its
    // last target until a new one is published.
    if (cameraTarger && target) {
        cameraTarger->target = target;
    }
}
