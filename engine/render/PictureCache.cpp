/*
 * Shares one picture among all who ask for the same path, and holds on to returned ones within a
 * byte budget. Get moves a picture out of the kept list, and Release puts it at the front when
 * nobody else holds it.
 */
#include "engine/render/PictureCache.h"

#include <algorithm>

namespace engine::render {

std::size_t PictureCache::Bytes(const Picture& p) {
    return static_cast<std::size_t>(std::max(p.width(), 0)) *
           static_cast<std::size_t>(std::max(p.height(), 0)) * 4;
}

std::shared_ptr<Picture> PictureCache::Get(const std::string& path) {
    const auto kept =
        std::find_if(kept_.begin(), kept_.end(), [&path](const Kept& k) { return k.path == path; });
    // Searched first because the weak index finds kept pictures too; one taken from there would be
    // shown and still count against the budget.
    if (kept != kept_.end()) {
        auto picture = std::move(kept->picture);
        keptBytes_ -= Bytes(*picture);
        kept_.erase(kept);
        inUse_[path] = picture;
        return picture;
    }
    if (const auto found = inUse_.find(path); found != inUse_.end()) {
        if (auto picture = found->second.lock()) {
            return picture;
        }
    }
    auto picture = Picture::LoadWhenDrawn(path);
    ++reads_;
    inUse_[path] = picture;
    // Forget the files nobody shows any more, so the index does not only grow.
    if (inUse_.size() > 64 + 2 * kept_.size()) {
        std::erase_if(inUse_, [](const auto& entry) { return entry.second.expired(); });
    }
    return picture;
}

// The caller has to move its pointer in: a copy left behind counts as another holder, and nothing
// is kept.
void PictureCache::Release(std::shared_ptr<Picture> picture) {
    // Others still show it: nothing to keep yet.
    if (!picture || picture.use_count() > 1 || budget_ == 0) {
        return;
    }
    const std::size_t bytes = Bytes(*picture);
    if (bytes > budget_) {
        return;
    }
    kept_.push_front({picture->name(), std::move(picture)});
    keptBytes_ += bytes;
    Trim();
}

void PictureCache::SetBudget(std::size_t bytes) {
    budget_ = bytes;
    Trim();
}

void PictureCache::Clear() {
    kept_.clear();
    keptBytes_ = 0;
    inUse_.clear();
}

void PictureCache::Trim() {
    while (keptBytes_ > budget_ && !kept_.empty()) {
        keptBytes_ -= Bytes(*kept_.back().picture);
        kept_.pop_back();
    }
}

}  // namespace engine::render
