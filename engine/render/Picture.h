#pragma once
// Things that can be drawn as a texture: a decoded picture (kept in memory, uploaded
// on first use by each renderer) and a render target (drawn into by a camera).
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine::render {

class TextureSource {
public:
    virtual ~TextureSource() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The texture for this renderer, made or refreshed as needed; null when none can be.
    virtual Texture* GetTexture(Renderer& renderer) = 0;
    float aspect() const {
        return height() > 0 ? static_cast<float>(width()) / static_cast<float>(height()) : 1.0f;
    }
};

class Picture final : public TextureSource {
public:
    explicit Picture(Image image, std::string name = {});
    ~Picture() override;
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    // Reads a PNG or JPEG; a missing or broken file gives one log line and a placeholder
    // picture (see `placeholder`).
    static std::shared_ptr<Picture> Load(const std::string& path);
    static std::shared_ptr<Picture> Decode(const std::vector<std::uint8_t>& bytes,
                                           const std::string& name);
    // For a large PNG that is only drawn: reads just its size now, and decodes it
    // straight into its texture on the first draw, so its pixels are never held
    // twice (and not at all before it shows). Anything else loads as Load does.
    // Once it has not been drawn for UNUSED_FRAMES frames its texture goes, and the
    // file is read again when it is drawn next.
    static std::shared_ptr<Picture> LoadWhenDrawn(const std::string& path);
    static constexpr std::uint64_t UNUSED_FRAMES = 120;

    int width() const override { return image_.width; }
    int height() const override { return image_.height; }
    Texture* GetTexture(Renderer& renderer) override;
    const Image& image() const { return image_; }
    const std::string& name() const { return name_; }
    bool placeholder() const { return placeholder_; }
    // Replaces the pixels; the texture is refreshed before its next draw.
    void SetImage(Image image);
    std::uint64_t version() const { return version_; }
    // For large pictures that are only drawn: the pixels are freed once they are in a
    // texture, so the picture is held once, not twice. image() keeps its size but has
    // no pixels after that.
    void ReleasePixelsAfterUpload() { releaseAfterUpload_ = true; }
    // For a picture its owner makes again whenever DrawableBy says no (a label's
    // text): its texture goes too once it has not been drawn for UNUSED_FRAMES.
    void LetGoWhenUnused();
    // False when only another renderer's texture holds the pixels (they were released),
    // or when the texture went unused.
    bool DrawableBy(const Renderer& renderer) const {
        return !evicted_ && (!released_ || rendererId_ == renderer.id());
    }
    // Whether a texture is held now (tests).
    bool hasTexture() const { return texture_ != nullptr; }

    // Nine-slice borders in pixels (left, top, right, bottom); 0 draws it stretched.
    float border[4] = {0, 0, 0, 0};

private:
    Image image_;
    std::string name_;
    bool placeholder_ = false;
    bool releaseAfterUpload_ = false;
    bool released_ = false;
    std::string decodeOnDraw_;  // the PNG file decoded into the texture on first draw
    std::string file_;          // the same file, read again after the texture went
    bool letGo_ = false;        // the owner remakes it when its texture went
    bool evicted_ = false;
    bool tracked_ = false;
    std::uint64_t lastDrawn_ = 0;  // the renderer's frame of the last draw
    void Track();
    void LetTextureGo();
    static void Sweep(const Renderer& renderer);
    std::uint64_t version_ = 1;
    std::uint64_t uploadedVersion_ = 0;
    std::uint64_t rendererId_ = 0;
    std::shared_ptr<Texture> texture_;
};

class RenderTarget final : public TextureSource {
public:
    RenderTarget(int width, int height, std::string name = {})
        : width_(width), height_(height), name_(std::move(name)) {}
    int width() const override { return width_; }
    int height() const override { return height_; }
    Texture* GetTexture(Renderer& renderer) override;
    const std::string& name() const { return name_; }

private:
    int width_, height_;
    std::string name_;
    std::uint64_t rendererId_ = 0;
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine::render
