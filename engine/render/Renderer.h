#pragma once
// The one drawing interface the engine sees. Two back ends implement it: a window
// (hardware renderer, software fallback) and a headless software surface. Everything
// is drawn as textured, vertex-coloured triangles in output pixels, y down.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/InputEvent.h"

namespace engine::render {

struct Vertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    bool isTarget() const { return target_; }

protected:
    Texture(int w, int h, bool target) : width_(w), height_(h), target_(target) {}

private:
    int width_, height_;
    bool target_;
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Distinct for every renderer made in the process; textures made by one are only
    // drawn by it.
    std::uint64_t id() const { return id_; }
    // Frames presented so far: pictures not drawn for a while let their textures go
    // by this count.
    std::uint64_t frame() const { return frame_; }

    // Size of the output in pixels (the drawable size on high-density screens).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool headless() const = 0;
    virtual std::string name() const = 0;

    virtual std::shared_ptr<Texture> CreateTexture(const Image& image) = 0;
    virtual void UpdateTexture(Texture& texture, const Image& image) = 0;
    // A texture whose RGBA pixels (one 0xAABBGGRR word each, rows `pitch` bytes apart)
    // `fill` writes in place, so a large picture can be decoded straight into it; null
    // when `fill` fails. By default through an image that is then copied.
    using TextureFill = std::function<bool(std::uint32_t* pixels, int pitch)>;
    virtual std::shared_ptr<Texture> CreateFilledTexture(int width, int height,
                                                         const TextureFill& fill);
    // A texture that can be drawn into (a render target).
    virtual std::shared_ptr<Texture> CreateTargetTexture(int width, int height) = 0;
    // Where the next draws go: a target texture, or the output when null.
    virtual void SetTarget(Texture* target) = 0;

    virtual void Clear(Color color) = 0;
    // Clip to a rectangle in the current target's pixels; null clears the clip.
    virtual void SetClip(const Rect* clip) = 0;
    virtual void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) = 0;
    // Upright rectangles, the common case, which back ends draw much faster.
    virtual void FillRect(const Rect& rect, Color color) = 0;
    virtual void DrawTexture(const Texture& texture, const Rect& source, const Rect& dest,
                             Color tint) = 0;
    virtual void Present() = 0;
    // The current output as a picture (for screenshots and pixel checks).
    virtual bool ReadPixels(Image& out) = 0;

    // Window services; the headless back end has no events and no text input.
    virtual void PollEvents(std::vector<InputEvent>& out) = 0;
    virtual void StartTextInput(const Rect& area) = 0;
    virtual void StopTextInput() = 0;

protected:
    void CountFrame() { ++frame_; }

private:
    std::uint64_t id_;
    std::uint64_t frame_ = 0;
};

// A window of the given size in screen points, with the hardware renderer or, when
// there is none, the software one. Null (and a log line) when no window can be made.
std::unique_ptr<Renderer> CreateWindowRenderer(const std::string& title, int width, int height);
// An off-screen software surface; needs no display.
std::unique_ptr<Renderer> CreateHeadlessRenderer(int width, int height);

}  // namespace engine::render
