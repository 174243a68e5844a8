/*
 * Creates and looks up root objects: a path's first name is matched against the roots, the rest is
 * left to SceneObject::Find.
 */
#include "engine/core/Scene.h"

namespace engine {

SceneObject& Scene::CreateObject(std::string name) {
    roots_.push_back(std::make_unique<SceneObject>(world_, this, std::move(name), nullptr));
    return *roots_.back();
}

SceneObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (!root->destroyed() && root->name() == head) {
            if (slash == std::string_view::npos) {
                return root.get();
            }
            // Roots may share a name, so a miss under one moves on to the next.
            if (auto* found = root->Find(path.substr(slash + 1))) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace engine
