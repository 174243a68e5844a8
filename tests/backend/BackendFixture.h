// A world on the stepped clock with the facade, its seven queues and a service
// over a store the test controls.
#pragma once
#include <gtest/gtest.h>

#include <functional>

#include "backend/AWSShell.h"
#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "tests/support/ControlledStore.h"

// Builds the backend as the game wires it and lets a test step it by hand. A test changes the
// store's switches or safe, calls aws or a queue, and steps frames; requests run on the executor,
// and their callbacks arrive in the world's frame. The helpers that fill and read tables go
// straight to the inner store, past the switches and counters. The service exists only once the
// shell's object has been made active, so the wiring has to be complete before that.
class BackendFixture : public testing::Test {
protected:
    // With an outbox under the queues when one is given.
    explicit BackendFixture(std::shared_ptr<NuvBackend::Outbox> outbox = nullptr)
        : store(std::make_shared<ControlledStore>()) {
        engine::World::SetCurrent(&world);
        auto& object = world.CreateObject("Backend");
        // Held inactive while the fields are filled in, so that the shell does not start with half
        // of them empty.
        object.SetActive(false);
        shell = &object.AddComponent<AWSShell>();
        auto& queues = world.CreateObject("Queues");
        questionsQueue = &queues.AddComponent<AWSWebFifo>();
        extraQueue = &queues.AddComponent<AWSWebFifo>();
        activityQueue = &queues.AddComponent<AWSWebQueue>();
        timeQueue = &queues.AddComponent<AWSWebQueue>();
        responseQueue = &queues.AddComponent<AWSWebQueue>();
        playerQueue = &queues.AddComponent<AWSWebQueue>();
        rankQueue = &queues.AddComponent<AWSWebQueue>();
        for (AWSWebQueue* q : {activityQueue, timeQueue, responseQueue, playerQueue, rankQueue}) {
            // Reads the member at each call, so a test can change safe at any time and all seven
            // queues follow.
            q->isSafe = [this] { return safe; };
        }
        for (AWSWebFifo* q : {questionsQueue, extraQueue}) {
            q->isSafe = [this] { return safe; };
        }
        shell->store = store;
        shell->outbox = std::move(outbox);
        shell->awsObj = &awsObj;
        shell->awsShellObj = &awsShellObj;
        shell->nuvPlayer = &playerObj;
        shell->questionsQueue = questionsQueue;
        shell->extraQueue = extraQueue;
        shell->activityQueue = activityQueue;
        shell->timeQueue = timeQueue;
        shell->responseQueue = responseQueue;
        shell->playerQueue = playerQueue;
        shell->rankQueue = rankQueue;
        object.SetActive(true);
        // Read only now, because the shell sets it when its object becomes active.
        aws = shell->aws;
    }
    // Runs before the members are destroyed, so the current world never points to one that is
    // gone.
    ~BackendFixture() override { engine::World::SetCurrent(nullptr); }

    // One frame of 0.1 s, with every finished store request delivered at its start.
    void Frame() {
        // Waiting first makes the number of frames a call needs independent of thread timing. A
        // request that a callback starts within this frame is answered in the next one at the
        // earliest.
        aws->DynamoContext().executor()->WaitIdle();
        world.Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
    // Ten frames to the second, rounded to the nearest: 0.3 gives 3.
    void Seconds(double s) { Frames(static_cast<int>(s * 10 + 0.5)); }

    void AddPlayer(const std::string& id, const std::string& registration) {
        NuvBackend::NuvPlayer p;
        p.Id = id;
        p.Cpf = "cpf-" + id;
        p.Registration = registration;
        p.Branch = "Loja 1";
        p.Active = true;
        store->inner.PutItem("NUV_Players", NuvBackend::NuvPlayer::Schema().ToItem(p));
    }
    // Gives null for a refused login and for a failed one. The callback writes to local variables,
    // so it has to come within these two frames; the check on called makes sure that it did.
    std::shared_ptr<NuvBackend::NuvPlayer> Login(const std::string& id,
                                                 const std::string& registration) {
        std::shared_ptr<NuvBackend::NuvPlayer> result;
        bool called = false;
        aws->AuthenticateAsync(id, registration, [&](std::shared_ptr<NuvBackend::NuvPlayer> p) {
            result = p;
            called = true;
        });
        Frames(2);
        EXPECT_TRUE(called);
        return result;
    }
    // Empty when there is no such item. The key's name is passed in because the tables differ:
    // "Id" for players, "id" for statistics and ranks.
    std::optional<dynamo::Item> Stored(const std::string& table, const std::string& keyName,
                                       const std::string& key) {
        return store->inner.GetItem(table, {{keyName, dynamo::AttributeValue::String(key)}}, true);
    }

    // Declared first, so it listens before the world and the service are built and until after
    // they are destroyed.
    engine::LogCapture log;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    std::shared_ptr<ControlledStore> store;
    AWSAPIObj awsObj;
    AWSShellObj awsShellObj;
    NuvPlayerObj playerObj;
    // Shell and queues belong to the world's objects; these pointers only refer to them.
    AWSShell* shell = nullptr;
    std::shared_ptr<NuvBackend::Aws> aws;
    AWSWebFifo* questionsQueue = nullptr;
    AWSWebFifo* extraQueue = nullptr;
    AWSWebQueue* activityQueue = nullptr;
    AWSWebQueue* timeQueue = nullptr;
    AWSWebQueue* responseQueue = nullptr;
    AWSWebQueue* playerQueue = nullptr;
    AWSWebQueue* rankQueue = nullptr;
    bool safe = true;
};
