#pragma once
// The world owns the loaded scenes, the clock and the frame loop. One frame:
// drain the main-thread queue, advance scene loads, Start new components, Update,
// named calls and routines, LateUpdate, the registered passes in their order
// (the invoker's, then the frame skipper's), then end-of-frame destruction.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

// Progress of an asynchronous scene load or unload.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return scene_; }

private:
    friend class World;
    std::string scene_;
    bool unload_ = false;
    float progress_ = 0;
    bool done_ = false;
    int framesWaited_ = 0;
};

class World {
public:
    explicit World(std::unique_ptr<TimeSource> time = std::make_unique<RealTimeSource>());
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // The world that process-wide services (invoker, frame skipper) live in.
    static World* Current();
    static void SetCurrent(World* world);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    MainThreadQueue& mainThread() { return mainThread_; }

    // Scenes are built by name from registered builders.
    void RegisterScene(const std::string& name, std::function<void(Scene&)> builder);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    Scene* GetScene(std::string_view name) const;
    // Objects kept alive across scene changes live here.
    Scene& persistentScene() { return *persistent_; }
    // Root objects go to the scene being built while its builder runs, else to the
    // active scene, else to the first loaded scene, or the persistent one when none
    // is loaded.
    SceneObject& CreateObject(std::string name);
    // The scene that later objects made outside a scene load belong to (a scene that
    // takes over from a boot scene sets itself here before the boot scene goes).
    void SetActiveScene(Scene& scene);
    Scene* activeScene() const;
    // Finds an object by a path of names from a root ("Login/Submit"), in every scene.
    SceneObject* FindObject(std::string_view path) const;
    std::vector<Scene*> scenes() const;

    using SceneLoaded = std::function<void(Scene&)>;
    std::uint64_t OnSceneLoaded(SceneLoaded handler);
    void RemoveSceneLoaded(std::uint64_t id);

    // Passes run after the late updates, lowest order first.
    std::uint64_t AddPass(int order, std::function<void()> pass);
    void RemovePass(std::uint64_t id);

    // Failures of updates, routines and named calls go here; the default rethrows.
    void SetErrorHandler(std::function<void(std::exception_ptr)> handler);

    void Frame();
    void RunFrames(std::uint64_t count) {
        for (std::uint64_t i = 0; i < count; ++i) {
            Frame();
        }
    }

private:
    friend class Component;
    friend class SceneObject;

    struct NamedCall {
        Component* owner;
        std::string name;
        double remaining;
        double repeat;  // < 0: once
        bool cancelled = false;
    };
    struct RoutineEntry {
        Component* owner;
        RoutineId id;
        Routine routine;
        bool stopped = false;
    };
    struct Pass {
        int order;
        std::uint64_t id;
        std::function<void()> run;
    };

    void Register(Component& c);
    void KeepAlive(SceneObject& object);
    void QueueDestroy(SceneObject& object);
    void QueueDestroy(Component& component);
    void StopRoutinesOf(const Component& c);
    void CancelCallsOf(const Component& c, const std::string* name);
    void Fail(const std::exception_ptr& error);
    void AdvanceSceneOps();
    void RunNamedCalls();
    void RunRoutines();
    void DestroyPending();
    void RunTeardown(Component& c);
    void FinishDestroy(SceneObject& object);
    void DestroyScene(std::unique_ptr<Scene> scene);

    Clock clock_;
    MainThreadQueue mainThread_;
    std::unique_ptr<Scene> persistentOwned_;
    Scene* persistent_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::unordered_map<std::string, std::function<void(Scene&)>> builders_;
    std::vector<std::shared_ptr<AsyncOperation>> sceneOps_;
    std::vector<std::pair<std::uint64_t, SceneLoaded>> sceneLoaded_;

    std::vector<Component*> components_;
    std::vector<Component*> starting_;
    std::vector<NamedCall> calls_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<Pass> passes_;
    std::vector<SceneObject*> objectsToDestroy_;
    std::vector<Component*> componentsToDestroy_;
    std::function<void(std::exception_ptr)> onError_;
    std::uint64_t nextId_ = 1;
    bool destroyingAll_ = false;
};

}  // namespace engine
