// A world on the stepped clock with the facade, its seven queues and a service
// over a store the test controls.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>

#include "backend/AWSShell.h"
#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

// Holds every scan that enters until the test lets it go, as a slow store would:
// scan n (from 1, in the order they entered) answers after Release(n).
class ScanGate {
public:
    void Hold() {
        std::unique_lock lock(mutex_);
        const int mine = ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_ || released_.count(mine) != 0; });
        ++left_;
        changed_.notify_all();
    }
    void Release(int n) {
        std::lock_guard lock(mutex_);
        released_.insert(n);
        changed_.notify_all();
    }
    void ReleaseAll() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Waits (at most a minute of real time) until `n` scans have entered or left.
    bool WaitEntered(int n) {
        return WaitFor([&] { return entered_ >= n; });
    }
    bool WaitLeft(int n) {
        return WaitFor([&] { return left_ >= n; });
    }

private:
    template <class Pred>
    bool WaitFor(Pred pred) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::minutes(1), pred);
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<int> released_;
    int entered_ = 0;
    int left_ = 0;
    bool open_ = false;
};

// An embedded store that counts calls and can be told to fail or to hold the
// scans of one table.
class TestStore final : public dynamo::Store {
public:
    TestStore() : inner(":memory:") {
        for (const auto& tableDef : NuvBackend::CloudTables()) {
            inner.CreateTable(tableDef);
        }
    }
    std::optional<dynamo::Item> GetItem(const std::string& table, const dynamo::Item& key,
                                        bool consistent) override {
        ++gets;
        Check(table, failGets);
        return inner.GetItem(table, key, consistent);
    }
    void PutItem(const std::string& table, const dynamo::Item& item) override {
        ++puts;
        Check(table, failPuts);
        inner.PutItem(table, item);
        Stored(item);
    }
    bool PutItemIfNewer(const std::string& table, const dynamo::Item& item,
                        const std::string& versionAttribute) override {
        ++puts;
        Check(table, failPuts);
        if (beforeConditionalPut) {
            beforeConditionalPut(table);
        }
        const bool written = inner.PutItemIfNewer(table, item, versionAttribute);
        Stored(item);
        Check(table, answerLost);
        return written;
    }
    // The Id of every item saved, in the order the saves happened.
    std::vector<std::string> StoredIds() {
        std::lock_guard lock(orderMutex_);
        return storedIds_;
    }
    dynamo::ScanPage Scan(const dynamo::ScanRequest& request) override {
        ++scans;
        Check(request.table, failScans);
        if (request.table == slowTable) {
            slow.Hold();
        }
        return inner.Scan(request);
    }
    void CreateTable(const dynamo::TableSpec& tableDef) override { inner.CreateTable(tableDef); }
    void DeleteTable(const std::string& table) override { inner.DeleteTable(table); }
    std::vector<std::string> ListTables() override { return inner.ListTables(); }
    dynamo::TableSpec DescribeTable(const std::string& table) override {
        return inner.DescribeTable(table);
    }

    dynamo::EmbeddedStore inner;
    std::atomic<int> gets{0}, puts{0}, scans{0};
    std::set<std::string> failGets, failPuts, failScans;  // guarded by the test: set before use
    // Conditional saves that are written but whose answer is lost on the way back.
    std::set<std::string> answerLost;
    // Runs on the worker just before a conditional save (another device writing).
    std::function<void(const std::string& table)> beforeConditionalPut;
    std::string slowTable;  // set before use
    ScanGate slow;

private:
    void Stored(const dynamo::Item& item) {
        std::lock_guard lock(orderMutex_);
        auto id = item.find("Id");
        storedIds_.push_back(id == item.end() ? std::string() : id->second.Scalar());
    }
    std::mutex orderMutex_;
    std::vector<std::string> storedIds_;

    static void Check(const std::string& table, const std::set<std::string>& failing) {
        if (failing.count(table)) {
            throw dynamo::Error(dynamo::ErrorKind::Service, "InternalServerError",
                                "the server broke", 500);
        }
    }
};

class BackendFixture : public testing::Test {
protected:
    // With an outbox under the queues when one is given.
    explicit BackendFixture(std::shared_ptr<NuvBackend::Outbox> outbox = nullptr)
        : store(std::make_shared<TestStore>()) {
        engine::World::SetCurrent(&world);
        auto& object = world.CreateObject("Backend");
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
        aws = shell->aws;
    }
    ~BackendFixture() override { engine::World::SetCurrent(nullptr); }

    // One frame of 0.1 s, with every finished store request delivered at its start.
    void Frame() {
        aws->DynamoContext().executor()->WaitIdle();
        world.Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
        }
    }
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
    std::optional<dynamo::Item> Stored(const std::string& table, const std::string& keyName,
                                       const std::string& key) {
        return store->inner.GetItem(table, {{keyName, dynamo::AttributeValue::String(key)}}, true);
    }

    engine::LogCapture log;
    engine::World world{std::make_unique<engine::SteppedTimeSource>(0.1)};
    std::shared_ptr<TestStore> store;
    AWSAPIObj awsObj;
    AWSShellObj awsShellObj;
    NuvPlayerObj playerObj;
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
