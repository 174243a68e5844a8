#pragma once
// A named node of a scene: parent, children, components and an active flag.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Scene;
class World;

class SceneObject {
public:
    SceneObject(World& world, Scene* scene, std::string name, SceneObject* parent);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    SceneObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    World& world() const { return world_; }
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    SceneObject& CreateChild(std::string name);
    // Moves this object under another parent (nullptr: a root of its scene), last
    // among its new siblings. Refused (false) for itself or one of its descendants.
    bool SetParent(SceneObject* parent);
    // Position among its siblings, clamped; the last position draws on top.
    void SetSiblingIndex(std::size_t index);
    std::size_t GetSiblingIndex() const;
    // Finds a descendant by a path of names separated by '/'.
    SceneObject* Find(std::string_view path) const;
    // Destroys this object, its children and components at the end of the frame.
    void Destroy();

    template <class C, class... Args>
    C& AddComponent(Args&&... args) {
        auto component = std::make_unique<C>(std::forward<Args>(args)...);
        C& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class C>
    C* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<C*>(c.get()); typed && !c->destroyed()) {
                return typed;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Scene;

    void Attach(std::unique_ptr<Component> component);
    void PropagateActive(bool nowActive);
    void MarkDestroyed();

    World& world_;
    Scene* scene_;
    std::string name_;
    SceneObject* parent_;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
