#pragma once
// The widget gallery: one screen with every element of the UI toolkit, a world camera
// drawing into a render target, particles and a global shader value.
#include <string>

#include "engine/core/World.h"

namespace engine::render {
class Camera;
class ParticleEmitter;
}  // namespace engine::render

namespace engine::ui {
class Button;
class Canvas;
class Image;
class InputField;
class Label;
class ScrollList;
class Toggle;
class ToggleGroup;
class UINode;
}  // namespace engine::ui

namespace engine::anim {
class Animator;
}

namespace gallery {

struct GalleryRefs {
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::Label* counter = nullptr;
    engine::ui::Button* play = nullptr;
    engine::ui::Button* disabled = nullptr;
    engine::ui::Toggle* sound = nullptr;
    engine::ui::ToggleGroup* difficulty = nullptr;
    engine::ui::InputField* cpf = nullptr;
    engine::ui::InputField* password = nullptr;
    engine::ui::ScrollList* list = nullptr;
    engine::ui::Image* progress = nullptr;
    engine::ui::Image* ring = nullptr;
    engine::ui::Image* missing = nullptr;
    engine::ui::UINode* star = nullptr;
    engine::anim::Animator* badge = nullptr;
    engine::render::Camera* camera = nullptr;
    engine::render::ParticleEmitter* particles = nullptr;
};

// Where the gallery's pictures are: NUV_GALLERY_ASSETS at build time, else beside the
// program.
std::string DefaultAssetDir();
GalleryRefs BuildGallery(engine::World& world, const std::string& assetDir = DefaultAssetDir());

}  // namespace gallery
