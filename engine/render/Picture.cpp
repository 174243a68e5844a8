/*
 * Keeps pixels and their texture in step for whichever renderer asks. GetTexture does the work on
 * demand: it decodes a deferred PNG, uploads, refreshes or reuses, guided by the renderer id and
 * by comparing the picture's version with the uploaded one. Once pixels are released the texture
 * is their only copy, until SetImage supplies new ones. Load and decode failures give a
 * placeholder picture, so callers get an object and not null.
 */
#include "engine/render/Picture.h"

#include <png.h>

#include <cstring>

#include "engine/platform/Log.h"

namespace engine::render {

Picture::Picture(Image image, std::string name)
    : image_(std::move(image)), name_(std::move(name)) {}

std::shared_ptr<Picture> Picture::Load(const std::string& path) {
    Image img;
    if (!LoadImageFile(path, img)) {
        auto p = std::make_shared<Picture>(PlaceholderImage(), path);
        p->placeholder_ = true;
        return p;
    }
    return std::make_shared<Picture>(std::move(img), path);
}

std::shared_ptr<Picture> Picture::Decode(const std::vector<std::uint8_t>& bytes,
                                         const std::string& name) {
    Image img;
    if (!DecodeImage(bytes, img, name)) {
        auto p = std::make_shared<Picture>(PlaceholderImage(), name);
        p->placeholder_ = true;
        return p;
    }
    return std::make_shared<Picture>(std::move(img), name);
}

std::shared_ptr<Picture> Picture::LoadWhenDrawn(const std::string& path) {
    png_image header;
    // libpng's simplified API needs the struct zeroed and its version set before the read begins.
    std::memset(&header, 0, sizeof header);
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, path.c_str())) {
        // Reached for files libpng cannot open as PNG, such as a JPEG or a missing file.
        return Load(path);
    }
    const int width = static_cast<int>(header.width);
    const int height = static_cast<int>(header.height);
    png_image_free(&header);
    auto p = std::make_shared<Picture>(Image(), path);
    // The size without the pixels: drawn from the texture only.
    p->image_.width = width;
    p->image_.height = height;
    p->decodeOnDraw_ = path;
    p->releaseAfterUpload_ = true;
    return p;
}

// Also cancels a pending deferred decode and the released state, so the next GetTexture uploads
// these pixels. The raised version makes a texture of the same size refresh in place.
void Picture::SetImage(Image image) {
    image_ = std::move(image);
    placeholder_ = false;
    released_ = false;
    decodeOnDraw_.clear();
    ++version_;
}

Texture* Picture::GetTexture(Renderer& renderer) {
    if (image_.Empty()) {
        return nullptr;
    }
    if (released_) {
        // Only the texture holds the pixels now; another renderer cannot have them.
        return rendererId_ == renderer.id() ? texture_.get() : nullptr;
    }
    if (!decodeOnDraw_.empty()) {
        // The path is taken out before decoding, so a failed file is not tried again and the
        // recursive call below takes the ordinary upload path.
        const std::string path = std::move(decodeOnDraw_);
        decodeOnDraw_.clear();
        texture_ = renderer.CreateFilledTexture(
            image_.width, image_.height, [&](std::uint32_t* pixels, int pitch) {
                png_image png;
                std::memset(&png, 0, sizeof png);
                png.version = PNG_IMAGE_VERSION;
                if (!png_image_begin_read_from_file(&png, path.c_str())) {
                    return false;
                }
                png.format = PNG_FORMAT_RGBA;  // R, G, B, A bytes: the texture's order
                // The texture was sized from the header read earlier, so a file whose size has
                // changed since is refused before its rows are written.
                const bool ok = static_cast<int>(png.width) == image_.width &&
                                static_cast<int>(png.height) == image_.height &&
                                png_image_finish_read(&png, nullptr, pixels, pitch, nullptr);
                png_image_free(&png);
                return ok;
            });
        if (!texture_) {
            Log::Error("Picture could not be decoded: " + path);
            SetImage(PlaceholderImage());
            // Set after SetImage, which resets the flag to false.
            placeholder_ = true;
            return GetTexture(renderer);
        }
        rendererId_ = renderer.id();
        uploadedVersion_ = version_;
        released_ = true;
        return texture_.get();
    }
    const bool sameSize =
        texture_ && texture_->width() == image_.width && texture_->height() == image_.height;
    // A different renderer or size needs a new texture; otherwise only changed pixels are sent
    // again.
    if (!texture_ || rendererId_ != renderer.id() || !sameSize) {
        texture_ = renderer.CreateTexture(image_);
        rendererId_ = renderer.id();
        uploadedVersion_ = version_;
    } else if (uploadedVersion_ != version_) {
        renderer.UpdateTexture(*texture_, image_);
        uploadedVersion_ = version_;
    }
    // If no texture could be made the pixels stay, so a later call can try again.
    if (releaseAfterUpload_ && texture_) {
        // Swapping with an empty vector frees the memory, which clear() would not. Width and
        // height stay, so Empty() remains false.
        std::vector<std::uint32_t>().swap(image_.pixels);
        released_ = true;
    }
    return texture_.get();
}

// Made on first use and again when another renderer asks; the new texture does not take over what
// was drawn into the old one.
Texture* RenderTarget::GetTexture(Renderer& renderer) {
    if (!texture_ || rendererId_ != renderer.id()) {
        texture_ = renderer.CreateTargetTexture(width_, height_);
        rendererId_ = renderer.id();
    }
    return texture_.get();
}

}  // namespace engine::render
