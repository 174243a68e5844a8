/*
 * Owns the scenes and runs the frame: clock, main-thread queue, scene loads and unloads, Start,
 * Update, named calls, routines, LateUpdate, passes, and last the queued destruction. Callbacks
 * may add or remove work while a list is walked, so lists are walked by index or moved aside, and
 * entries are flagged first and erased afterwards. Exceptions from the frame's component
 * callbacks, routines and passes go to Fail, which calls the error handler or, without one,
 * rethrows.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
World* g_current = nullptr;
}

World* World::Current() {
    return g_current;
}
void World::SetCurrent(World* world) {
    g_current = world;
}

World::World(std::unique_ptr<TimeSource> time)
    : clock_(std::move(time)),
      persistentOwned_(std::make_unique<Scene>(*this, "KeepAlive")),
      persistent_(persistentOwned_.get()) {
    components_.reserve(1024);
    starting_.reserve(256);
    calls_.reserve(64);
    routines_.reserve(64);
    // The first world becomes the current one; a later world does not displace it without
    // SetCurrent.
    if (!g_current) {
        g_current = this;
    }
}

World::~World() {
    destroyingAll_ = true;
    active_ = nullptr;
    // Teardown errors are swallowed here, because a rethrow from Fail would leave the destructor
    // and terminate the program.
    onError_ = [](const std::exception_ptr&) {};
    // Each scene leaves the list before its teardown, so callbacks no longer find it by name.
    while (!scenes_.empty()) {
        auto scene = std::move(scenes_.back());
        scenes_.pop_back();
        DestroyScene(std::move(scene));
    }
    // The persistent scene goes last, so kept objects outlive those of ordinary scenes.
    DestroyScene(std::move(persistentOwned_));
    routines_.clear();
    if (g_current == this) {
        g_current = nullptr;
    }
}

void World::RegisterScene(const std::string& name, std::function<void(Scene&)> builder) {
    // Registering a name again replaces its builder.
    builders_[name] = std::move(builder);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    // Only queued here; AdvanceSceneOps does the work during Frame, and the caller follows it
    // through the shared operation.
    sceneOps_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    op->unload_ = true;
    sceneOps_.push_back(op);
    return op;
}

Scene* World::GetScene(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) {
            return s.get();
        }
    }
    // Checked last, so a loaded scene of the same name wins over the persistent one.
    return persistent_->name() == name ? persistent_ : nullptr;
}

std::vector<Scene*> World::scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) {
        out.push_back(s.get());
    }
    out.push_back(persistent_);
    return out;
}

SceneObject& World::CreateObject(std::string name) {
    // While a builder runs, new objects go to the scene being built, whichever scene is active.
    if (building_) {
        return building_->CreateObject(std::move(name));
    }
    Scene* target = activeScene();
    return (target ? *target : *persistent_).CreateObject(std::move(name));
}

void World::SetActiveScene(Scene& scene) {
    active_ = &scene;
}

Scene* World::activeScene() const {
    if (active_) {
        return active_;
    }
    // Without an explicit choice, the scene loaded longest ago counts as active.
    return scenes_.empty() ? nullptr : scenes_.front().get();
}

SceneObject* World::FindObject(std::string_view path) const {
    for (Scene* s : scenes()) {
        if (auto* found = s->Find(path)) {
            return found;
        }
    }
    return nullptr;
}

std::uint64_t World::OnSceneLoaded(SceneLoaded handler) {
    const auto id = nextId_++;
    sceneLoaded_.emplace_back(id, std::move(handler));
    return id;
}

void World::RemoveSceneLoaded(std::uint64_t id) {
    std::erase_if(sceneLoaded_, [id](const auto& e) { return e.first == id; });
}

std::uint64_t World::AddPass(int order, std::function<void()> pass) {
    const auto id = nextId_++;
    // Inserting after equal orders keeps ties in the order they were added: into orders 0, 10, 10
    // a new 0 goes to index 1 and a new 10 to the end.
    auto at = std::upper_bound(passes_.begin(), passes_.end(), order,
                               [](int o, const Pass& p) { return o < p.order; });
    passes_.insert(at, Pass{order, id, std::move(pass)});
    return id;
}

void World::RemovePass(std::uint64_t id) {
    for (auto& p : passes_) {
        if (p.id == id) {
            p.run = nullptr;  // removed at the end of the frame, never mid-walk
        }
    }
}

void World::SetErrorHandler(std::function<void(std::exception_ptr)> handler) {
    onError_ = std::move(handler);
}

void World::Fail(const std::exception_ptr& error) {
    if (onError_) {
        onError_(error);
        return;
    }
    // Without a handler the error passes to the caller, which cuts a running Frame short.
    std::rethrow_exception(error);
}

void World::Register(Component& c) {
    // Reached when a component first awakes; starting_ then holds it until its Start has run.
    components_.push_back(&c);
    starting_.push_back(&c);
}

void World::KeepAlive(SceneObject& object) {
    // Only whole trees can change scene this way, so keeping a child alive keeps its topmost
    // ancestor and everything under that.
    SceneObject* root = &object;
    while (root->parent_) {
        root = root->parent_;
    }
    Scene* from = root->scene_;
    if (from == persistent_) {
        return;
    }
    auto& roots = from->roots_;
    auto it =
        std::find_if(roots.begin(), roots.end(), [&](const auto& r) { return r.get() == root; });
    if (it == roots.end()) {
        return;
    }
    // The pointer is moved over before the erase, which then removes only an empty slot. The
    // active state does not change, so no callbacks are needed.
    persistent_->roots_.push_back(std::move(*it));
    roots.erase(it);
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = persistent_;
        for (auto& child : o->children_) {
            stack.push_back(child.get());
        }
    }
}

void World::QueueDestroy(SceneObject& object) {
    if (object.destroyed_) {
        return;
    }
    // Marking the subtree first makes a later Destroy on one of its children return early; the
    // child is freed with this object instead of being queued too.
    object.MarkDestroyed();
    objectsToDestroy_.push_back(&object);
}

void World::QueueDestroy(Component& component) {
    if (component.destroyed_) {
        return;
    }
    component.destroyed_ = true;
    componentsToDestroy_.push_back(&component);
}

void World::StopRoutinesOf(const Component& c) {
    for (auto& r : routines_) {
        if (r->owner == &c) {
            // Flagged rather than erased, because a routine can cause this while it is itself
            // being stepped, and erasing it would destroy the running coroutine.
            r->stopped = true;
        }
    }
}

void World::CancelCallsOf(const Component& c, const std::string* name) {
    for (auto& call : calls_) {
        // A null name cancels all calls of the component.
        if (call.owner == &c && (!name || call.name == *name)) {
            call.cancelled = true;
        }
    }
}

void World::AdvanceSceneOps() {
    if (sceneOps_.empty()) {
        return;
    }
    // Ops started meanwhile wait for the next frame.
    auto ops = std::move(sceneOps_);
    // A moved-from vector has no guaranteed content, so it is emptied before operations are pushed
    // back.
    sceneOps_.clear();
    for (auto& op : ops) {
        // The work waits until the count reaches 2; a count of 1 only reports progress 0.9 and
        // queues the operation again.
        if (++op->framesWaited_ < 2) {
            op->progress_ = 0.9f;
            sceneOps_.push_back(op);
            continue;
        }
        if (op->unload_) {
            auto it = std::find_if(scenes_.begin(), scenes_.end(),
                                   [&](const auto& s) { return s->name() == op->scene_; });
            if (it != scenes_.end()) {
                auto scene = std::move(*it);
                scenes_.erase(it);
                // Forgotten before the scene is freed, so activeScene falls back to another scene
                // instead of a dangling pointer.
                if (active_ == scene.get()) {
                    active_ = nullptr;
                }
                DestroyScene(std::move(scene));
            }
            // Unloading a scene that is not loaded also completes, without an error.
            op->progress_ = 1;
            op->done_ = true;
            continue;
        }
        auto builder = builders_.find(op->scene_);
        op->progress_ = 1;
        // Set before building, so the operation also ends as done when the name is unknown or the
        // builder throws.
        op->done_ = true;
        if (builder == builders_.end()) {
            Fail(std::make_exception_ptr(
                std::runtime_error("no scene named \"" + op->scene_ + "\"")));
            continue;
        }
        scenes_.push_back(std::make_unique<Scene>(*this, op->scene_));
        Scene& scene = *scenes_.back();
        Scene* const outer = building_;
        building_ = &scene;
        try {
            builder->second(scene);
        } catch (...) {
            // Restored before Fail, which may rethrow and skip the line after this block.
            building_ = outer;
            Fail(std::current_exception());
        }
        building_ = outer;
        // Handlers run from a copy, so one may add or remove handlers; the change counts from the
        // next loaded scene.
        auto handlers = sceneLoaded_;
        for (auto& [id, handler] : handlers) {
            try {
                handler(scene);
            } catch (...) {
                Fail(std::current_exception());
            }
        }
    }
}

void World::RunNamedCalls() {
    // Calls added by an operation lie beyond this count and wait for the next frame. Indexing anew
    // each time stays valid when calls_ reallocates.
    const std::size_t count = calls_.size();
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (calls_[i].cancelled || calls_[i].owner->destroyed_) {
            calls_[i].cancelled = true;
            any = true;
            continue;
        }
        // The field is compared with the clock itself, so it holds the due time, not the time
        // left.
        if (clock_.time() < calls_[i].remaining) {
            continue;
        }
        Component* owner = calls_[i].owner;
        const std::string name = calls_[i].name;
        // A negative repeat marks a one-shot call. Otherwise the next due time counts from the
        // last one, so lateness does not add up: due at 2.0 with period 0.5 and run at 2.1, the
        // call is next due at 2.5. If it runs at 3.0 instead, it is due again just after 3.0.
        if (calls_[i].repeat < 0) {
            calls_[i].cancelled = true;
            any = true;
        } else {
            // A zero period repeats once a frame, never more.
            calls_[i].remaining =
                std::max(calls_[i].remaining + calls_[i].repeat, clock_.time() + 1e-9);
        }
        // Looked up at the moment of the call; a name without an operation is passed over
        // silently.
        auto op = owner->operations_.find(name);
        if (op != owner->operations_.end() && op->second) {
            try {
                op->second();
            } catch (...) {
                Fail(std::current_exception());
            }
        }
    }
    if (any) {
        std::erase_if(calls_, [](const NamedCall& c) { return c.cancelled; });
    }
}

void World::RunRoutines() {
    const std::size_t count = routines_.size();
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        // The entry lives on the heap, so this pointer survives growth of routines_ when the
        // routine starts others; those are first stepped next frame.
        RoutineEntry* r = routines_[i].get();
        if (r->stopped || r->owner->destroyed_) {
            r->stopped = true;
            any = true;
            continue;
        }
        try {
            if (r->routine.Step(clock_)) {
                // Flagged before the rethrow below, so a failed routine is removed as well.
                r->stopped = true;
                any = true;
                r->routine.RethrowIfFailed();
            }
        } catch (...) {
            Fail(std::current_exception());
        }
    }
    if (any) {
        std::erase_if(routines_, [](const auto& r) { return r->stopped; });
    }
}

void World::Frame() {
    // Comes first, so the callbacks, calls and routines below see this frame's time.
    clock_.BeginFrame();
    mainThread_.Drain();
    AdvanceSceneOps();

    if (!starting_.empty()) {
        // Components awoken by the queue or a scene load above start in this same frame. Those
        // awoken during a Start land in the emptied list and wait for the next one, as do
        // components that are not yet active and enabled.
        auto starting = std::move(starting_);
        starting_.clear();
        for (Component* c : starting) {
            if (c->destroyed_) {
                continue;
            }
            if (!c->isActiveAndEnabled()) {
                starting_.push_back(c);
                continue;
            }
            // Set before Start, so a Start that throws is not repeated and Update still follows.
            c->started_ = true;
            try {
                c->Start();
            } catch (...) {
                Fail(std::current_exception());
            }
        }
    }

    // Components that awake during Update lie beyond this count. Destroyed ones stay in the list
    // until DestroyPending, so the pointers hold throughout the walk.
    std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->live_ && !c->destroyed_) {
            try {
                c->Update();
            } catch (...) {
                Fail(std::current_exception());
            }
        }
    }
    if (!calls_.empty()) {
        RunNamedCalls();
    }
    if (!routines_.empty()) {
        RunRoutines();
    }
    count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->started_ && c->live_ && !c->destroyed_) {
            try {
                c->LateUpdate();
            } catch (...) {
                Fail(std::current_exception());
            }
        }
    }
    bool removedPass = false;
    for (std::size_t i = 0; i < passes_.size(); ++i) {
        if (!passes_[i].run) {
            removedPass = true;
            continue;
        }
        try {
            passes_[i].run();
        } catch (...) {
            Fail(std::current_exception());
        }
    }
    if (removedPass) {
        std::erase_if(passes_, [](const Pass& p) { return !p.run; });
    }
    // Comes last, so objects destroyed during the frame stay in memory for the callbacks still
    // holding them.
    DestroyPending();
}

namespace {
void CollectComponents(SceneObject& o, std::vector<Component*>& out) {
    // An object's components come before those of its children, so teardown runs from the top
    // down.
    for (const auto& c : o.components()) {
        out.push_back(c.get());
    }
    for (const auto& child : o.children()) {
        CollectComponents(*child, out);
    }
}
}  // namespace

void World::RunTeardown(Component& c) {
    c.destroyed_ = true;
    if (c.live_) {
        c.live_ = false;
        try {
            c.OnDisable();
        } catch (...) {
            Fail(std::current_exception());
        }
    }
    // A component that was never woken gets no OnDestroy.
    if (c.awoken_) {
        try {
            c.OnDestroy();
        } catch (...) {
            Fail(std::current_exception());
        }
    }
}

void World::FinishDestroy(SceneObject& object) {
    // Collected beforehand, so callbacks that add children or components do not disturb the walk.
    std::vector<Component*> doomed;
    CollectComponents(object, doomed);
    for (Component* c : doomed) {
        RunTeardown(*c);
    }
}

void World::DestroyPending() {
    // Teardown callbacks may queue further destruction, so this repeats until both queues stay
    // empty.
    while (!objectsToDestroy_.empty() || !componentsToDestroy_.empty()) {
        auto objects = std::move(objectsToDestroy_);
        auto components = std::move(componentsToDestroy_);
        objectsToDestroy_.clear();
        componentsToDestroy_.clear();
        for (Component* c : components) {
            RunTeardown(*c);
        }
        for (SceneObject* o : objects) {
            FinishDestroy(*o);
        }
        // These lists hold raw pointers and the tests read through them, so they are purged before
        // the components are freed below.
        std::erase_if(components_, [](Component* c) { return c->destroyed_; });
        std::erase_if(starting_, [](Component* c) { return c->destroyed_; });
        std::erase_if(calls_, [](const NamedCall& c) { return c.owner->destroyed_; });
        std::erase_if(routines_, [](const auto& r) { return r->owner->destroyed_; });
        // Components are freed before objects, because object_ would dangle once its object is
        // gone.
        for (Component* c : components) {
            auto& list = c->object_->components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        for (SceneObject* o : objects) {
            if (o->parent_) {
                std::erase_if(o->parent_->children_, [o](const auto& p) { return p.get() == o; });
            } else {
                std::erase_if(o->scene_->roots_, [o](const auto& p) { return p.get() == o; });
            }
        }
    }
}

void World::DestroyScene(std::unique_ptr<Scene> scene) {
    for (auto& root : scene->roots_) {
        // A root already marked may still be waiting in the destroy queue; its teardown runs here
        // and its entry is dropped below.
        if (!root->destroyed_) {
            root->MarkDestroyed();
        }
        FinishDestroy(*root);
    }
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(starting_, [](Component* c) { return c->destroyed_; });
    std::erase_if(calls_, [](const NamedCall& c) { return c.owner->destroyed_; });
    std::erase_if(routines_, [](const auto& r) { return r->owner->destroyed_; });
    // Queue entries from this scene would dangle in the next DestroyPending, so they are dropped
    // while their parent links can still be followed.
    std::erase_if(objectsToDestroy_, [&](SceneObject* o) {
        const SceneObject* root = o;
        while (root->parent_) {
            root = root->parent_;
        }
        return root->scene_ == scene.get();
    });
    std::erase_if(componentsToDestroy_, [&](Component* c) {
        const SceneObject* root = c->object_;
        while (root->parent_) {
            root = root->parent_;
        }
        return root->scene_ == scene.get();
    });
    // Freed only now, since the purges above still read its objects and components.
    scene.reset();
}

}  // namespace engine
