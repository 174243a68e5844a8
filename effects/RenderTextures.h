#pragma once
// Render targets made for the screen's size and handed, through a shared variable, to
// the cameras that draw into them and the pictures that show them.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "framework/Variables.h"

namespace engine::render {
class Camera;
}
namespace engine::ui {
class RawImage;
}

// Our targets are always 8-bit RGBA; the field keeps the composition's choice visible.
enum class RenderTextureFormat { Default };

class DynamicRenderTexture : public engine::Component {
public:
    RenderTextureVar* renderTextureObj = nullptr;
    // The variable's name, which the target's name starts with.
    std::string textureName = "RenderTexture";
    float scale = 1;
    // Samples per pixel wanted; the SDL back ends draw targets without multisampling.
    std::int32_t antiAliasing = 0;
    RenderTextureFormat renderTextureFormat = RenderTextureFormat::Default;
    bool applyOnStart = true;

    // A square target with sides of the screen width × `newScale`, published in the
    // variable. Nothing is made for an empty screen or a scale that gives no pixels.
    void Calculate(float newScale);

protected:
    void Start() override;
};

class RenderTextureToRawImage : public engine::Component {
public:
    RenderTextureVar* renderTextureObj = nullptr;
    engine::ui::RawImage* rawImageTarget = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const std::shared_ptr<engine::render::RenderTarget>& target);
    Subscriptions subscriptions_;
};

class RenderTextureVarToCamera : public engine::Component {
public:
    RenderTextureVar* renderTextureObj = nullptr;
    engine::render::Camera* cameraTarger = nullptr;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const std::shared_ptr<engine::render::RenderTarget>& target);
    Subscriptions subscriptions_;
};
