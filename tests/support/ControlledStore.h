// Store doubles for tests: an in-memory embedded store with every game table that counts
// its calls and fails, holds or seeds on the test's word.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/Tables.h"
#include "dynamo/EmbeddedStore.h"
#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"
#include "dynamo/Store.h"
#include "tests/support/WaitFor.h"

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

// An in-memory embedded store with every game table that counts calls and can be told
// to fail, to hold the scans of one table, or to hold every read, as a server that does
// not answer.
class ControlledStore final : public dynamo::Store {
public:
    ControlledStore() : inner(":memory:") {
        for (const auto& tableDef : NuvBackend::CloudTables()) {
            inner.CreateTable(tableDef);
        }
    }
    // Puts every item of a DynamoDB-JSON-lines file (the demo tables' form) into `table`.
    void Seed(const std::string& table, const std::string& jsonLinesFile) {
        std::ifstream in(jsonLinesFile);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty()) {
                inner.PutItem(table, dynamo::DecodeItem(line));
            }
        }
    }
    std::optional<dynamo::Item> GetItem(const std::string& table, const dynamo::Item& key,
                                        bool consistent) override {
        ++gets;
        reads.Raise();
        {
            std::unique_lock lock(holdMutex_);
            released_.wait(lock, [this] { return !hold_; });
        }
        Check(table, failGets);
        {
            std::lock_guard lock(holdMutex_);
            if (readError_) {
                throw *readError_;
            }
        }
        return inner.GetItem(table, key, consistent);
    }
    // Every read fails with it while set, as with a server that answers with that error.
    void FailReads(std::optional<dynamo::Error> error) {
        std::lock_guard lock(holdMutex_);
        readError_ = std::move(error);
    }
    // Reads wait while held.
    void Hold(bool value) {
        {
            std::lock_guard lock(holdMutex_);
            hold_ = value;
        }
        released_.notify_all();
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
    // Raised as each read reaches the store (held or not), on the worker's thread.
    nuvtest::WorkerSignal reads;

private:
    std::mutex holdMutex_;
    std::condition_variable released_;
    bool hold_ = false;
    std::optional<dynamo::Error> readError_;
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
