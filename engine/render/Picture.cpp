/*
 * Hands out a texture for each picture on demand and takes it back once the picture has gone
 * undrawn for a while. GetTexture is where the paths meet: it notes the frame, runs the sweep,
 * then returns the texture it holds, decodes a PNG straight into a new one, or uploads the pixels
 * kept in memory. Tracked pictures sit in one process-wide set, guarded by a lock, and the sweep
 * walks that set. What a dropped texture leads to depends on where its pixels can come from again:
 * the file, memory, or the owner.
 */
#include "engine/render/Picture.h"

#include <png.h>

#include <cstring>
#include <mutex>
#include <unordered_set>

#include "engine/platform/Log.h"

namespace engine::render {

namespace {

// The pictures whose textures may go when unused. Pictures are made and dropped on
// worker threads too (decoded question pictures), hence the lock.
std::mutex g_trackedMutex;
std::unordered_set<Picture*>& Tracked() {
    static std::unordered_set<Picture*> tracked;
    return tracked;
}
// One value serves all renderers although each counts its own frames, so it can be larger than the
// count of the renderer now sweeping.
std::uint64_t g_lastSweep = 0;
constexpr std::uint64_t SWEEP_EVERY = 60;

}  // namespace

Picture::Picture(Image image, std::string name)
    : image_(std::move(image)), name_(std::move(name)) {}

// Takes the address out of the set before the members go, so a sweep cannot reach a dead picture.
Picture::~Picture() {
    if (tracked_) {
        std::lock_guard lock(g_trackedMutex);
        Tracked().erase(this);
    }
}

// A copy is a picture of its own: tracked as the original is, with no texture shared
// for the sweep to take from under the original.
Picture::Picture(const Picture& other)
    : TextureSource(other),
      border{other.border[0], other.border[1], other.border[2], other.border[3]},
      image_(other.image_),
      name_(other.name_),
      placeholder_(other.placeholder_),
      releaseAfterUpload_(other.releaseAfterUpload_),
      released_(other.released_),
      decodeOnDraw_(other.decodeOnDraw_),
      file_(other.file_),
      letGo_(other.letGo_),
      evicted_(other.evicted_),
      lastDrawn_(other.lastDrawn_),
      version_(other.version_),
      uploadedVersion_(other.uploadedVersion_),
      rendererId_(other.rendererId_),
      texture_(other.texture_) {
    // The set holds addresses, so the flag cannot simply be copied: the new object has to enter
    // itself.
    if (other.tracked_) {
        Track();
    }
}

Picture& Picture::operator=(const Picture& other) {
    if (this != &other) {
        const bool wasTracked = tracked_;
        // The temporary enters and leaves the set under its own address. This object keeps its own
        // entry, and is added below only when it had none.
        Picture copy(other);
        std::swap(border, copy.border);
        image_ = std::move(copy.image_);
        name_ = std::move(copy.name_);
        placeholder_ = copy.placeholder_;
        releaseAfterUpload_ = copy.releaseAfterUpload_;
        released_ = copy.released_;
        decodeOnDraw_ = std::move(copy.decodeOnDraw_);
        file_ = std::move(copy.file_);
        letGo_ = copy.letGo_;
        evicted_ = copy.evicted_;
        lastDrawn_ = copy.lastDrawn_;
        version_ = copy.version_;
        uploadedVersion_ = copy.uploadedVersion_;
        rendererId_ = copy.rendererId_;
        texture_ = std::move(copy.texture_);
        if (other.tracked_ && !wasTracked) {
            Track();
        }
    }
    return *this;
}

void Picture::Track() {
    std::lock_guard lock(g_trackedMutex);
    Tracked().insert(this);
    tracked_ = true;
}

void Picture::LetGoWhenUnused() {
    letGo_ = true;
    if (!tracked_) {
        Track();
    }
}

// With the pixels still in memory neither branch applies, and the next GetTexture uploads them
// again.
void Picture::LetTextureGo() {
    if (!texture_) {
        return;
    }
    texture_.reset();
    if (!file_.empty()) {
        // Read from the file again at the next draw.
        decodeOnDraw_ = file_;
        released_ = false;
    } else if (released_) {
        // The pixels went with the texture: the owner makes the picture again.
        evicted_ = true;
    }
}

// Runs at most once per 60 frames: after a sweep at frame 600, frame 630 returns and 660 sweeps. A
// count below the last one comes from another renderer and sweeps at once. A picture last drawn at
// frame 100 can lose its texture from frame 221 on. Only this renderer's textures are judged,
// since lastDrawn_ means nothing against another's count.
void Picture::Sweep(const Renderer& renderer) {
    const std::uint64_t now = renderer.frame();
    if (now < g_lastSweep + SWEEP_EVERY && now >= g_lastSweep) {
        return;
    }
    g_lastSweep = now;
    std::lock_guard lock(g_trackedMutex);
    for (Picture* p : Tracked()) {
        if (p->texture_ && p->rendererId_ == renderer.id() && now > p->lastDrawn_ + UNUSED_FRAMES) {
            p->LetTextureGo();
        }
    }
}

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
    std::memset(&header, 0, sizeof header);
    header.version = PNG_IMAGE_VERSION;
    // Fails for a JPEG or a missing file as well, and Load then deals with both.
    if (!png_image_begin_read_from_file(&header, path.c_str())) {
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
    p->file_ = path;
    p->releaseAfterUpload_ = true;
    p->Track();
    return p;
}

void Picture::SetImage(Image image) {
    image_ = std::move(image);
    placeholder_ = false;
    released_ = false;
    evicted_ = false;
    decodeOnDraw_.clear();
    file_.clear();
    ++version_;
}

Texture* Picture::GetTexture(Renderer& renderer) {
    if (image_.Empty()) {
        return nullptr;
    }
    if (tracked_) {
        // Must come before the sweep, or a picture drawn again after a long pause would lose its
        // texture just as it is wanted.
        lastDrawn_ = renderer.frame();
    }
    Sweep(renderer);
    if (released_) {
        // Only the texture holds the pixels now; another renderer cannot have them.
        return rendererId_ == renderer.id() ? texture_.get() : nullptr;
    }
    if (!decodeOnDraw_.empty()) {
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
                // The file may have changed since its header was read, and another size would not
                // fit the texture. The pitch in bytes serves as libpng's row stride because a
                // component of this format is one byte.
                const bool ok = static_cast<int>(png.width) == image_.width &&
                                static_cast<int>(png.height) == image_.height &&
                                png_image_finish_read(&png, nullptr, pixels, pitch, nullptr);
                png_image_free(&png);
                return ok;
            });
        if (!texture_) {
            Log::Error("Picture could not be decoded: " + path);
            // SetImage clears both file paths, so the call below takes the plain upload path and
            // cannot come back here. It also resets placeholder_, which is why the flag is set
            // after it.
            SetImage(PlaceholderImage());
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
    if (!texture_ || rendererId_ != renderer.id() || !sameSize) {
        texture_ = renderer.CreateTexture(image_);
        rendererId_ = renderer.id();
        uploadedVersion_ = version_;
    } else if (uploadedVersion_ != version_) {
        renderer.UpdateTexture(*texture_, image_);
        uploadedVersion_ = version_;
    }
    if (releaseAfterUpload_ && texture_) {
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        std::vector<std::uint32_t>().swap(image_.pixels);
        released_ = true;
    }
    return texture_.get();
}

Texture* RenderTarget::GetTexture(Renderer& renderer) {
    // Another renderer gets a new target, without what was drawn into the old one.
    if (!texture_ || rendererId_ != renderer.id()) {
        texture_ = renderer.CreateTargetTexture(width_, height_);
        rendererId_ = renderer.id();
    }
    return texture_.get();
}

}  // namespace engine::render
