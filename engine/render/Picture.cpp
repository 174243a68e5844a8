#include "engine/render/Picture.h"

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

void Picture::SetImage(Image image) {
    image_ = std::move(image);
    placeholder_ = false;
    released_ = false;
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
    const bool sameSize =
        texture_ && texture_->width() == image_.width && texture_->height() == image_.height;
    if (!texture_ || rendererId_ != renderer.id() || !sameSize) {
        texture_ = renderer.CreateTexture(image_);
        rendererId_ = renderer.id();
        uploadedVersion_ = version_;
    } else if (uploadedVersion_ != version_) {
        renderer.UpdateTexture(*texture_, image_);
        uploadedVersion_ = version_;
    }
    if (releaseAfterUpload_ && texture_) {
        std::vector<std::uint32_t>().swap(image_.pixels);
        released_ = true;
    }
    return texture_.get();
}

Texture* RenderTarget::GetTexture(Renderer& renderer) {
    if (!texture_ || rendererId_ != renderer.id()) {
        texture_ = renderer.CreateTargetTexture(width_, height_);
        rendererId_ = renderer.id();
    }
    return texture_.get();
}

}  // namespace engine::render
