#pragma once
// The screens rig with a backend over an embedded store seeded with the demo
// players of the content; the store's reads can be held back.
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "UiRig.h"
#include "backend/Aws.h"
#include "backend/BackendVariables.h"
#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/JsonCodec.h"
#include "tests/support/WaitFor.h"

// The demo players of the content, in a store whose reads can be held back.
class DemoStore final : public dynamo::Store {
public:
    DemoStore() : inner(":memory:") {
        for (const auto& tableDef : NuvBackend::CloudTables()) {
            inner.CreateTable(tableDef);
        }
        std::ifstream in(std::string(NUV_SOURCE_DIR) + "/content/tables/NUV_Players.jsonl");
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty()) {
                inner.PutItem("NUV_Players", dynamo::DecodeItem(line));
            }
        }
    }
    std::optional<dynamo::Item> GetItem(const std::string& table, const dynamo::Item& key,
                                        bool consistent) override {
        reads.Raise();
        {
            std::unique_lock lock(mutex);
            released.wait(lock, [this] { return !hold; });
            if (failGet) {
                throw *failGet;
            }
        }
        return inner.GetItem(table, key, consistent);
    }
    void PutItem(const std::string& table, const dynamo::Item& item) override {
        inner.PutItem(table, item);
    }
    bool PutItemIfNewer(const std::string& table, const dynamo::Item& item,
                        const std::string& versionAttribute) override {
        return inner.PutItemIfNewer(table, item, versionAttribute);
    }
    dynamo::ScanPage Scan(const dynamo::ScanRequest& request) override {
        return inner.Scan(request);
    }
    void CreateTable(const dynamo::TableSpec& tableDef) override { inner.CreateTable(tableDef); }
    void DeleteTable(const std::string& table) override { inner.DeleteTable(table); }
    std::vector<std::string> ListTables() override { return inner.ListTables(); }
    dynamo::TableSpec DescribeTable(const std::string& table) override {
        return inner.DescribeTable(table);
    }
    // Reads fail with it while set, as with a server that answers with an error.
    void FailReads(std::optional<dynamo::Error> error) {
        std::lock_guard lock(mutex);
        failGet = std::move(error);
    }
    // Reads wait while held, as with a server that does not answer.
    void Hold(bool value) {
        {
            std::lock_guard lock(mutex);
            hold = value;
        }
        released.notify_all();
    }
    int Gets() const { return reads.Count(); }

    dynamo::EmbeddedStore inner;
    // Raised as each read reaches the store (held or not), on the worker's thread.
    nuvtest::WorkerSignal reads;

private:
    std::mutex mutex;
    std::condition_variable released;
    bool hold = false;
    std::optional<dynamo::Error> failGet;
};

class BackendRig : public ScreensRig {
protected:
    void SetUp() override {
        ScreensRig::SetUp();
        store = std::make_shared<DemoStore>();
        aws = std::make_shared<NuvBackend::Aws>(program->world().CreateObject("Backend"), store);
        awsObj = aws;
        beforeFrame = [this] {
            if (!held) {
                aws->DynamoContext().executor()->WaitIdle();
            }
        };
    }
    void TearDown() override {
        store->Hold(false);
        aws->DynamoContext().executor()->WaitIdle();
        awsObj = nullptr;
        playerObj = nullptr;
        aws.reset();
        ScreensRig::TearDown();
    }
    void Hold(bool value) {
        held = value;
        store->Hold(value);
    }

    std::shared_ptr<DemoStore> store;
    std::shared_ptr<NuvBackend::Aws> aws;
    AWSAPIObj awsObj;
    NuvPlayerObj playerObj;
    bool held = false;
};
