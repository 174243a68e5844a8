/*
 * Finds badge pictures by path and shares each one while some slot still holds it. The cache keeps
 * weak references, so a picture that nobody shows is freed and read again on the next request.
 */
#include "ui/BadgePictures.h"

#include <map>
#include <set>

#include "engine/platform/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Picture.h"

namespace UI {

namespace {

std::map<std::string, std::weak_ptr<engine::render::Picture>>& Read() {
    static std::map<std::string, std::weak_ptr<engine::render::Picture>> read;
    return read;
}

std::set<std::string>& Missing() {
    static std::set<std::string> missing;
    return missing;
}

}  // namespace

std::shared_ptr<engine::render::Picture> BadgePicture(const std::string& badgeName,
                                                      const std::string& picture) {
    // An expired or new entry locks to null and falls through to loading.
    if (auto held = Read()[picture].lock()) {
        return held;
    }
    const std::string file =
        picture.empty() ? std::string() : engine::render::FindContentFile("pictures/" + picture);
    if (file.empty()) {
        // Name and path together form the key, so two badges lacking the same file each get their
        // warning, once.
        if (Missing().insert(badgeName + "\n" + picture).second) {
            engine::Log::Warning("Badge \"" + badgeName + "\" has no picture" +
                                 (picture.empty() ? std::string() : " at " + picture) +
                                 ": a plain medal shows");
        }
        return nullptr;
    }
    auto loaded = engine::render::Picture::Load(file);
    // A placeholder is not cached, so the next request tries the file again.
    if (loaded && loaded->placeholder()) {
        return nullptr;
    }
    // Held by the slots that show it, not here: a badge off screen costs nothing.
    Read()[picture] = loaded;
    return loaded;
}

void ForgetBadgePictures() {
    Read().clear();
    Missing().clear();
}

}  // namespace UI
