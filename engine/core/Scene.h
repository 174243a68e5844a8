/*
 * Owns the top-level objects of one scene. The unique_ptr elements keep object addresses stable
 * while the list grows or is reordered, and the friend classes move roots between lists directly.
 */
#pragma once
// A loaded scene: a name and its root objects.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name) : world_(world), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    World& world() const { return world_; }
    SceneObject& CreateObject(std::string name);
    SceneObject* Find(std::string_view path) const;
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

private:
    friend class World;
    friend class SceneObject;
    // Held by reference, so the world must outlive the scene.
    World& world_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
