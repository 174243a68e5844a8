#pragma once
// The drawing context of a program: the renderer, the fonts, the built-in shapes, and
// the world's cameras and drawables. UI canvases draw after the cameras, on top.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawBatch.h"
#include "engine/render/Picture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

namespace engine::render {

class Camera;
class WorldDrawable;

class Graphics {
public:
    Graphics(Renderer& renderer, FontLibrary& fonts);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    static Graphics* Current();
    static void SetCurrent(Graphics* graphics);

    Renderer& renderer() { return renderer_; }
    FontLibrary& fonts() { return fonts_; }
    DrawBatch& batch() { return batch_; }

    // A 1×1 white texture for solid fills.
    Texture* White();
    // Anti-aliased shapes made for a size in output pixels, cached by that size.
    Picture& RoundedRect(int radiusPixels);
    Picture& Circle(int diameterPixels);
    Picture& Ring(int diameterPixels, int thicknessPixels);
    // Pictures read from files once and shared; placeholders for unreadable files.
    std::shared_ptr<Picture> LoadPicture(const std::string& path);

    // World drawing: the enabled continuous cameras in depth order, each over the
    // drawables of its layers. The screen is cleared first when no camera draws to it.
    void RenderCameras(Color screenClear);
    void RenderCamera(Camera& camera);

private:
    Renderer& renderer_;
    FontLibrary& fonts_;
    DrawBatch batch_;
    std::unique_ptr<Picture> white_;
    std::map<int, std::unique_ptr<Picture>> rounded_, circles_;
    std::map<std::pair<int, int>, std::unique_ptr<Picture>> rings_;
    std::map<std::string, std::shared_ptr<Picture>> pictures_;
    std::vector<Camera*> cameras_;
    std::vector<WorldDrawable*> sorted_;
};

}  // namespace engine::render
