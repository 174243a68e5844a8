/*
 * Keeps the object tree and turns changes of the active state into component callbacks. An object
 * is active in the hierarchy when its own flag and those of its ancestors are set; a change of
 * that combined state wakes, enables or disables components. Each object is owned by its parent's
 * child list or its scene's roots. Destroy only marks and queues, and the World frees the memory
 * later.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, Scene* scene, std::string name, SceneObject* parent)
    : world_(world), scene_(scene), name_(std::move(name)), parent_(parent) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (!o->activeSelf_) {
            return false;
        }
    }
    return true;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        return;
    }
    // The combined state is compared before and after. Under an inactive parent both are false, so
    // only the flag is stored and no callback fires.
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    const bool now = activeInHierarchy();
    if (was != now) {
        PropagateActive(now);
    }
}

void SceneObject::PropagateActive(bool nowActive) {
    // Walked by index with the size reread, since callbacks may add components and reallocate the
    // vector.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_) {
            continue;
        }
        if (nowActive) {
            if (!c.awoken_) {
                c.awoken_ = true;
                world_.Register(c);
                c.Awake();
            }
            // Awake may have deactivated the object or disabled the component, so the state is
            // read again. Setting live_ before OnEnable keeps a nested propagation from enabling
            // twice.
            if (c.enabled_ && !c.live_ && activeInHierarchy()) {
                c.live_ = true;
                c.OnEnable();
            }
        } else if (c.live_) {
            c.live_ = false;
            // Routines end with the disable, while named calls are left alone.
            world_.StopRoutinesOf(c);
            c.OnDisable();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        // A child whose own flag is off was inactive before and stays so, with its whole subtree.
        if (children_[i]->activeSelf_) {
            children_[i]->PropagateActive(nowActive);
        }
    }
}

SceneObject& SceneObject::CreateChild(std::string name) {
    children_.push_back(std::make_unique<SceneObject>(world_, scene_, std::move(name), this));
    return *children_.back();
}

bool SceneObject::SetParent(SceneObject* parent) {
    for (const SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            return false;
        }
    }
    if (parent == parent_ || destroyed_) {
        return parent == parent_;
    }
    const bool wasActive = activeInHierarchy();
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // Ownership is taken out first, because erasing a filled unique_ptr would delete this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    Scene* target = parent ? parent->scene_ : scene_;
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(self));
    } else {
        target->roots_.push_back(std::move(self));
    }
    // Each object stores its own scene pointer, so the whole subtree must follow the move.
    std::vector<SceneObject*> stack{this};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = target;
        for (auto& child : o->children_) {
            stack.push_back(child.get());
        }
    }
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        PropagateActive(nowActive);
    }
    return true;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) {
        return;
    }
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    // Clamped after the removal, so the index counts among the remaining siblings: in A, B, C,
    // moving A to 2 gives B, C, A.
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

std::size_t SceneObject::GetSiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return 0;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const SceneObject* next = nullptr;
        // The first live child of that name is taken without backtracking: a/b finds nothing if b
        // exists only under a second a. An empty path yields this object itself.
        for (const auto& child : at->children_) {
            if (!child->destroyed_ && child->name_ == head) {
                next = child.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

void SceneObject::Destroy() {
    if (destroyed_) {
        return;
    }
    world_.QueueDestroy(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    // Under an inactive object the component is only stored; PropagateActive wakes it when the
    // object first becomes active.
    if (activeInHierarchy() && !destroyed_) {
        c.awoken_ = true;
        world_.Register(c);
        c.Awake();
        if (c.enabled_ && !c.destroyed_ && activeInHierarchy()) {
            c.live_ = true;
            c.OnEnable();
        }
    }
}

void SceneObject::MarkDestroyed() {
    // The subtree is marked at once, so lookups skip it while its memory remains until the World's
    // destroy pass.
    destroyed_ = true;
    for (auto& c : components_) {
        c->destroyed_ = true;
    }
    for (auto& child : children_) {
        child->MarkDestroyed();
    }
}

}  // namespace engine
