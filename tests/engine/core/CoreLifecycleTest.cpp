// Scene objects and components: lifecycle hooks in order, activation, removal, additive scenes.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"

using engine::World;

namespace {

// Drives a World frame by frame on a clock that moves a fixed step, 1/60 s by default, so results
// do not depend on the speed of the machine. Recorder components write their hooks to a log that
// the tests compare with the expected order; other checks look objects up by path. Activation runs
// its hooks at once, while destroying objects and loading or unloading scenes take effect during
// later frames, so those checks follow Frame or RunFrames. The returned source is handed over to
// the World.
std::unique_ptr<engine::SteppedTimeSource> Stepped(double step = 1.0 / 60.0) {
    return std::make_unique<engine::SteppedTimeSource>(step);
}

// Writes one line per hook to a log it does not own. The log must live longer than the component,
// because OnDisable and OnDestroy can still write to it while the world is torn down. The tag
// tells several recorders apart.
struct Recorder : engine::Component {
    std::vector<std::string>* log;
    std::string tag;
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Awake() override { log->push_back(tag + ":Awake"); }
    void OnEnable() override { log->push_back(tag + ":OnEnable"); }
    void Start() override { log->push_back(tag + ":Start"); }
    void Update() override { log->push_back(tag + ":Update"); }
    void LateUpdate() override { log->push_back(tag + ":LateUpdate"); }
    void OnDisable() override { log->push_back(tag + ":OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ":OnDestroy"); }
};

TEST(WorldLifecycle, HooksRunInOrderAndPassesFollowLateUpdate) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world(Stepped());
    auto& obj = world.CreateObject("A");
    obj.AddComponent<Recorder>(&log, "a");
    // Added in the wrong order on purpose: passes run by rising number, so 100 comes before 200.
    world.AddPass(200, [&] { log.push_back("pass200"); });
    world.AddPass(100, [&] { log.push_back("pass100"); });
    world.Frame();
    // Destroy only marks the object. In the next frame it gets no Update, the passes still run,
    // and OnDisable and OnDestroy come after them.
    obj.Destroy();
    world.Frame();
    const std::vector<std::string> expected{"a:Awake",      "a:OnEnable",  "a:Start",    "a:Update",
                                            "a:LateUpdate", "pass100",     "pass200",    "pass100",
                                            "pass200",      "a:OnDisable", "a:OnDestroy"};
    EXPECT_EQ(log, expected);
}

TEST(WorldLifecycle, InactiveParentDefersAwakeAndPropagates) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world(Stepped());
    auto& parent = world.CreateObject("P");
    parent.SetActive(false);
    auto& child = parent.CreateChild("C");
    // Nothing is logged for a component added under an inactive parent: Awake waits until the
    // object first becomes active.
    child.AddComponent<Recorder>(&log, "c");
    world.Frame();
    EXPECT_TRUE(log.empty());
    parent.SetActive(true);
    // Awake and OnEnable run inside SetActive, while Start waits for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    log.clear();
    world.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"c:Start", "c:Update", "c:LateUpdate"}));
    log.clear();
    parent.SetActive(false);
    world.Frame();
    // OnDisable is logged once and the frame after it adds nothing, as an inactive object gets no
    // Update.
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    // An inactive object can still be found by its path.
    EXPECT_EQ(world.FindObject("P/C"), &child);
    EXPECT_EQ(world.FindObject("P/missing"), nullptr);
}

struct SelfRemover : engine::Component {
    int updates = 0;
    // Asks for removal while the world is still going through its components, which is why the
    // removal is put off to the end of the frame.
    void Update() override {
        if (++updates == 2) {
            RemoveSelf();
        }
    }
};

TEST(WorldLifecycle, ComponentRemovesItselfAtEndOfFrame) {
    World world(Stepped());
    auto& obj = world.CreateObject("A");
    auto& c = obj.AddComponent<SelfRemover>();
    world.RunFrames(5);
    // The reference c no longer points to a living component here, so the check asks the object
    // instead.
    EXPECT_EQ(obj.GetComponent<SelfRemover>(), nullptr);
    EXPECT_EQ(obj.components().size(), 0u);
    (void)c;
}

TEST(WorldScenes, AdditiveAsyncLoadUnloadAndKeepAlive) {
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    World world(Stepped());
    engine::Component* kept = nullptr;
    // The builder runs when the scene is loaded, not here, so the locals it captures by reference
    // have to live until then.
    world.RegisterScene("Main", [&](engine::Scene& scene) {
        auto& a = scene.CreateObject("Stays");
        kept = &a.AddComponent<Recorder>(&log, "stays");
        // Called on the component, but it keeps the whole object: Stays is still found after its
        // scene is unloaded.
        kept->KeepAlive();
        scene.CreateObject("Goes").AddComponent<Recorder>(&log, "goes");
    });
    std::string loadedName;
    world.OnSceneLoaded([&](engine::Scene& s) { loadedName = s.name(); });
    auto op = world.LoadSceneAsync("Main");
    EXPECT_FALSE(op->isDone());
    // Loading takes two frames: after the first there is some progress, after the second it is
    // done.
    world.Frame();
    EXPECT_FALSE(op->isDone());
    EXPECT_GT(op->progress(), 0.0f);
    world.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(loadedName, "Main");
    ASSERT_NE(world.GetScene("Main"), nullptr);
    // Drops the hooks logged while loading, so the searches below see what unloading caused.
    log.clear();
    auto unload = world.UnloadSceneAsync("Main");
    world.RunFrames(2);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(world.GetScene("Main"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "goes:OnDestroy"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "stays:OnDestroy"), log.end());
    EXPECT_NE(world.FindObject("Stays"), nullptr);
}

// A boot scene loads the main scene: what the main scene's builder makes, and what
// is made after the main scene took over, must not go with the boot scene.
TEST(WorldScenes, ObjectsGoToTheSceneBeingBuiltThenToTheActiveScene) {
    World world(Stepped());
    world.RegisterScene("Boot", [](engine::Scene& scene) { scene.CreateObject("Splash"); });
    // The builder ignores the scene it is given and asks the world for an object. Boot is the
    // active scene at that time, so finding Screens in Main shows that the scene being built comes
    // first.
    world.RegisterScene("Main", [&](engine::Scene&) { world.CreateObject("Screens"); });
    world.LoadSceneAsync("Boot");
    world.RunFrames(2);
    world.LoadSceneAsync("Main");
    world.RunFrames(2);
    engine::Scene* boot = world.GetScene("Boot");
    engine::Scene* main = world.GetScene("Main");
    // Both pointers are dereferenced below, so a missing scene has to end the test here.
    ASSERT_NE(boot, nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_NE(main->Find("Screens"), nullptr);
    EXPECT_EQ(boot->Find("Screens"), nullptr);
    // Before the main scene takes over, the first loaded scene gets new objects.
    EXPECT_EQ(world.activeScene(), boot);
    // From here on, objects made through the world belong to Main and survive the unloading of
    // Boot.
    world.SetActiveScene(*main);
    world.CreateObject("Later");
    EXPECT_NE(main->Find("Later"), nullptr);
    world.UnloadSceneAsync("Boot");
    world.RunFrames(2);
    EXPECT_EQ(world.GetScene("Boot"), nullptr);
    EXPECT_NE(world.FindObject("Later"), nullptr);
    EXPECT_NE(world.FindObject("Screens"), nullptr);
    // The active scene unloaded: new objects go to the first loaded scene again.
    world.UnloadSceneAsync("Main");
    world.RunFrames(2);
    // With no scene left there is no active one, and the next object goes to the persistent scene
    // instead.
    EXPECT_EQ(world.activeScene(), nullptr);
    world.CreateObject("Kept");
    EXPECT_NE(world.persistentScene().Find("Kept"), nullptr);
}

TEST(WorldScenes, UnknownSceneFailsThroughErrorHandler) {
    World world(Stepped());
    std::string failure;
    // An exception_ptr cannot be read directly, so it is thrown again and caught to get at its
    // message.
    world.SetErrorHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            failure = ex.what();
        }
    });
    auto op = world.LoadSceneAsync("Nowhere");
    world.RunFrames(2);
    // The operation is done even though it failed, so code waiting for it does not wait for ever.
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(failure.find("Nowhere"), std::string::npos);
}

struct Caller : engine::Component {
    int calls = 0;
    // Invoke finds the operation by name, so it is registered in Awake, before the test asks for
    // it.
    void Awake() override {
        RegisterOperation("Tick", [this] { ++calls; });
    }
};

TEST(NamedCalls, DelayedRepeatingCancelAndPending) {
    World world(Stepped(0.1));
    auto& c = world.CreateObject("A").AddComponent<Caller>();
    // Steps of 0.1 s never land on 0.25, so the call runs in the first frame past it, at 0.3 and
    // not at 0.2.
    c.Invoke("Tick", 0.25f);
    EXPECT_TRUE(c.IsInvoking("Tick"));
    world.RunFrames(2);  // t = 0.2
    EXPECT_EQ(c.calls, 0);
    world.RunFrames(1);  // t = 0.3
    EXPECT_EQ(c.calls, 1);
    EXPECT_FALSE(c.IsInvoking("Tick"));

    // With no delay the first call comes in the very next frame, then one every 0.2 s.
    c.InvokeRepeating("Tick", 0.0f, 0.2f);
    world.RunFrames(5);  // calls at 0.4, 0.6, 0.8 (within float tolerance)
    EXPECT_GE(c.calls, 3);
    const int before = c.calls;
    c.CancelInvoke("Tick");
    // Without a name, IsInvoking asks whether any call is pending.
    EXPECT_FALSE(c.IsInvoking());
    world.RunFrames(5);
    EXPECT_EQ(c.calls, before);
}

TEST(Clock, TimeScaleAffectsScaledDeltaOnly) {
    World world(Stepped(0.5));
    // The step of 0.5 s is cut to 1/3 s for the unscaled delta, and half of that gives 1/6 s for
    // the scaled one. The time since startup is not cut and moves the full 0.5 s.
    world.clock().setTimeScale(0.5f);
    world.Frame();
    EXPECT_FLOAT_EQ(world.clock().unscaledDeltaTime(), 1.0f / 3.0f);  // clamped stall
    EXPECT_FLOAT_EQ(world.clock().deltaTime(), 1.0f / 6.0f);
    EXPECT_EQ(world.clock().frameCount(), 1u);
    EXPECT_DOUBLE_EQ(world.clock().realtimeSinceStartup(), 0.5);
}

TEST(MainThreadQueue, WorkerResultsRunInTheNextFrame) {
    World world(Stepped());
    // A default id stands for no thread, so it serves as the sign that the posted work has not run
    // yet.
    std::thread::id ranOn;
    std::thread worker(
        [&] { world.mainThread().Post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first means that the post has finished and ranOn can be read without a race; it is
    // still unset because posted work waits for a frame.
    worker.join();
    EXPECT_EQ(ranOn, std::thread::id());
    world.Frame();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace

namespace {

TEST(SceneTree, ReparentAndSiblingOrderFollowActivity) {
    std::vector<std::string> log;
    World world(Stepped());
    auto& a = world.CreateObject("A");
    auto& b = world.CreateObject("B");
    b.SetActive(false);
    auto& child = a.CreateChild("C");
    child.AddComponent<Recorder>(&log, "c");
    a.CreateChild("D");
    // Refused because it would make a loop in the tree; A stays where it was.
    EXPECT_FALSE(a.SetParent(&child));  // into its own descendant
    EXPECT_TRUE(child.SetParent(&b));
    EXPECT_EQ(world.FindObject("B/C"), &child);
    EXPECT_EQ(world.FindObject("A/C"), nullptr);
    EXPECT_EQ(log.back(), "c:OnDisable");  // moved under an inactive parent
    // Without a parent C becomes a root, no longer under the inactive B, so it is enabled again at
    // once.
    EXPECT_TRUE(child.SetParent(nullptr));
    EXPECT_EQ(world.FindObject("C"), &child);
    EXPECT_EQ(log.back(), "c:OnEnable");
    auto& d = *world.FindObject("A/D");
    a.CreateChild("E");
    // C has left A, so its children are D and E. An index past the end is cut to the last place,
    // here 1.
    d.SetSiblingIndex(99);
    EXPECT_EQ(d.GetSiblingIndex(), 1u);
    d.SetSiblingIndex(0);
    EXPECT_EQ(a.children().front().get(), &d);
}

}  // namespace
