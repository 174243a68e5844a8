/*
 * Delays callbacks by counting engine passes. Skip queues an item on the single component that
 * Instance finds or creates in the persistent scene; Awake registers Process as a world pass,
 * which counts items down and calls those that reach zero. Cancel erases at once between passes,
 * but during a walk it only flags the item, and Process drops flagged items at the end.
 */
#include "framework/FrameSkipper.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {
FrameSkipper* g_instance = nullptr;
}

void FrameSkipper::Iten::Cancel() {
    FrameSkipper::Cancel(shared_from_this());
}

FrameSkipper& FrameSkipper::Instance() {
    if (!g_instance || g_instance->destroyed()) {
        engine::World* world = engine::World::Current();
        if (!world) {
            throw std::logic_error("FrameSkipper used with no world running");
        }
        g_instance =
            &world->persistentScene().CreateObject("_FrameSkipper").AddComponent<FrameSkipper>();
    }
    return *g_instance;
}

void FrameSkipper::Awake() {
    g_instance = this;
    pass_ = world().AddPass(PASS_ORDER, [this] { Process(); });
}

void FrameSkipper::OnDestroy() {
    world().RemovePass(pass_);
    // A newer component may already have taken over in Awake; its pointer must survive the older
    // one's destruction.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

std::shared_ptr<FrameSkipper::Iten> FrameSkipper::Skip(Callback callback, std::uint64_t frames) {
    // This path never reaches Instance, so it also works with no world running.
    if (frames == 0) {
        if (callback) {
            callback();
        }
        return nullptr;
    }
    auto iten = std::make_shared<Iten>();
    iten->Finish = std::move(callback);
    iten->Frames = frames;
    iten->Remaining = frames;
    Instance().invokeList.push_back(iten);
    return iten;
}

void FrameSkipper::Cancel(const std::shared_ptr<Iten>& iten) {
    // Tests g_instance instead of calling Instance, so cancelling never creates a component or
    // throws for lack of a world.
    if (!iten || !g_instance) {
        return;
    }
    FrameSkipper& self = *g_instance;
    if (self.walking_) {
        // Removed when the pass ends, so the walk's positions stay valid.
        iten->cancelled_ = true;
        self.cancelledDuringWalk_ = true;
        return;
    }
    auto it = std::find(self.invokeList.begin(), self.invokeList.end(), iten);
    if (it != self.invokeList.end()) {
        self.invokeList.erase(it);
    }
}

void FrameSkipper::Process() {
    walking_ = true;
    // Walking backwards means an item that Finish appends lands beyond i and is first counted in
    // the next pass. An item with Remaining 2 goes to 1, then 0, and is called in the third pass.
    for (std::size_t i = invokeList.size(); i-- > 0;) {
        Iten& iten = *invokeList[i];
        if (iten.cancelled_) {
            continue;
        }
        if (iten.Remaining > 0) {
            --iten.Remaining;
            continue;
        }
        iten.cancelled_ = true;  // called once, removed below
        cancelledDuringWalk_ = true;
        if (iten.Finish) {
            // Keep the item alive through its own call.
            auto keep = invokeList[i];
            keep->Finish();
        }
    }
    walking_ = false;
    if (cancelledDuringWalk_) {
        cancelledDuringWalk_ = false;
        std::erase_if(invokeList, [](const auto& p) { return p->cancelled_; });
    }
}
