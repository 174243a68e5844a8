#pragma once
// Collects triangles that share a texture and a clip and hands them to the renderer in
// one call. Buffers are kept between frames, so a steady frame allocates nothing.
#include <vector>

#include "engine/render/Affine2D.h"
#include "engine/render/Renderer.h"

namespace engine::render {

class DrawBatch {
public:
    explicit DrawBatch(Renderer& renderer) : renderer_(&renderer) {
        vertices_.reserve(8192);
        indices_.reserve(12288);
    }
    Renderer& renderer() const { return *renderer_; }
    void SetRenderer(Renderer& renderer) { renderer_ = &renderer; }

    // Corners in output pixels, clockwise from top-left; uv the texture rectangle 0..1.
    void Quad(const Texture* texture, const Vector2 corners[4], const Rect& uv, Color color);
    void Quad(const Texture* texture, const Vector2 corners[4], const Rect& uv,
              const Color colors[4]);
    // `rect` in the transform's local space; borders of the texture (pixels) drawn at
    // `borderScale` local units per texture pixel.
    void NineSlice(const Texture* texture, const Affine2D& xf, const Rect& rect,
                   const float border[4], float borderScale, Color color);
    // Triangles whose positions are already in output pixels.
    void Triangles(const Texture* texture, const Vertex* vertices, int count, const int* indices,
                   int indexCount);
    void SetClip(const Rect* clip);
    // The 1×1 white texture: quads of it are solid fills.
    void SetSolidTexture(const Texture* texture) { solid_ = texture; }
    void Flush();
    int drawCalls() const { return drawCalls_; }
    void ResetStats() { drawCalls_ = 0; }

private:
    void Use(const Texture* texture);

    bool FastQuad(const Texture* texture, const Vector2 c[4], const Rect& uv,
                  const Color colors[4]);

    Renderer* renderer_;
    const Texture* texture_ = nullptr;
    const Texture* solid_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
};

}  // namespace engine::render
