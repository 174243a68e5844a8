#pragma once
// The asynchronous face of the persistence client: load one item by hash key,
// save a whole item, scan a table with every page fetched. The blocking work runs
// on a worker; every callback runs on the main thread, from the frame loop's drain
// of the main-thread queue, and never after the context is gone.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "dynamo/Error.h"
#include "dynamo/Executor.h"
#include "dynamo/RecordSchema.h"
#include "dynamo/Store.h"
#include "engine/core/MainThreadQueue.h"

namespace dynamo {

// Either an error or a value.
template <class T>
struct Result {
    std::optional<Error> error;
    T value{};
    bool ok() const { return !error.has_value(); }
};
using Done = Result<std::monostate>;

// Where a scan failed: before any request was sent, or while fetching pages.
enum class ScanStage { Start, Pages };

template <class T>
struct ScanResult {
    std::optional<Error> error;
    ScanStage stage = ScanStage::Pages;
    std::vector<T> items;
    bool ok() const { return !error.has_value(); }
};

struct LoadOptions {
    std::string tableName;  // empty: the record's own table
    bool consistentRead = false;
};

struct ScanOptions {
    std::string tableName;  // empty: the record's own table
    std::vector<ScanCondition> conditions;
    bool consistentRead = false;
};

class Context {
public:
    Context(std::shared_ptr<Store> store, engine::MainThreadQueue& mainThread,
            std::shared_ptr<Executor> executor = std::make_shared<Executor>());
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    ~Context();

    const std::shared_ptr<Store>& store() const { return store_; }
    const std::shared_ptr<Executor>& executor() const { return executor_; }
    engine::MainThreadQueue& mainThread() const { return mainThread_; }

    void GetItem(std::string table, Item key, bool consistentRead,
                 std::function<void(Result<std::optional<Item>>)> callback);
    // Calls on one item (`orderKey`, see OrderKey) run in the order they were made.
    void PutItem(std::string table, Item item, std::function<void(Done)> callback,
                 const std::string& orderKey = {});
    // The conditional save of Store::PutItemIfNewer: true when written, false when
    // the stored item was as new or newer.
    void PutItemIfNewer(std::string table, Item item, std::string versionAttribute,
                        std::function<void(Result<bool>)> callback,
                        const std::string& orderKey = {});
    static std::string OrderKey(const std::string& table, const Item& key);
    void ScanItems(ScanRequest request, std::function<void(ScanResult<Item>)> callback);

    // The record with that hash key, or an empty optional when there is none.
    template <MappedRecord T>
    void Load(AttributeValue hashKey, std::function<void(Result<std::optional<T>>)> callback,
              const LoadOptions& options = {}) {
        const auto& schema = T::Schema();
        std::string table = options.tableName.empty() ? schema.tableName() : options.tableName;
        if (table.empty() || schema.hashKey().empty() ||
            (hashKey.Is(AttributeType::S) && hashKey.Scalar().empty())) {
            Result<std::optional<T>> failed;
            failed.error = Error(
                ErrorKind::Validation, "ValidationException",
                table.empty() ? schema.typeName() + " has no table name" : "the hash key is empty");
            Deliver(std::move(callback), std::move(failed));
            return;
        }
        Item key = KeyOf(schema.hashKey(), std::move(hashKey));
        std::string order = OrderKey(table, key);
        Run(
            [store = store_, table = std::move(table), key = std::move(key),
             consistent = options.consistentRead]() {
                Result<std::optional<T>> result;
                try {
                    if (auto item = store->GetItem(table, key, consistent)) {
                        result.value = DecodeKeepingDefaults<T>(table, *item);
                    }
                } catch (const Error& e) {
                    result.error = e;
                } catch (const std::exception& e) {
                    result.error = Error(ErrorKind::Decode, "", e.what());
                }
                return result;
            },
            std::move(callback), std::move(order));
    }

    // Saves the whole record, replacing the stored item.
    template <MappedRecord T>
    void Save(const T& record, std::function<void(Done)> callback,
              const std::string& tableName = {}) {
        const auto& schema = T::Schema();
        std::string table = tableName.empty() ? schema.tableName() : tableName;
        Item item;
        std::string order;
        try {
            if (table.empty()) {
                throw Error(ErrorKind::Validation, "ValidationException",
                            schema.typeName() + " has no table name");
            }
            order = OrderKey(table, schema.KeyOf(record));
            item = schema.ToItem(record);
        } catch (const Error& e) {
            Done failed;
            failed.error = e;
            Deliver(std::move(callback), std::move(failed));
            return;
        }
        PutItem(std::move(table), std::move(item), std::move(callback), order);
    }

    // Every item of the table that meets the conditions, all pages fetched.
    template <MappedRecord T>
    void ScanAll(ScanOptions options, std::function<void(ScanResult<T>)> callback) {
        const auto& schema = T::Schema();
        ScanRequest request;
        request.table = options.tableName.empty() ? schema.tableName() : options.tableName;
        request.conditions = std::move(options.conditions);
        request.consistentRead = options.consistentRead;
        if (request.table.empty()) {
            ScanResult<T> failed;
            failed.stage = ScanStage::Start;
            failed.error = Error(ErrorKind::Validation, "ValidationException",
                                 schema.typeName() + " has no table name");
            Deliver(std::move(callback), std::move(failed));
            return;
        }
        Run(
            [store = store_, request = std::move(request)]() {
                ScanResult<T> result;
                try {
                    auto items = store->ScanAll(request);
                    result.items.reserve(items.size());
                    for (const auto& item : items) {
                        if constexpr (requires { T::SKIP_RECORD_WITH_PROBLEMS; }) {
                            if (auto record = DecodeOrSkip<T>(request.table, item)) {
                                result.items.push_back(std::move(*record));
                            }
                        } else {
                            result.items.push_back(DecodeKeepingDefaults<T>(request.table, item));
                        }
                    }
                } catch (const Error& e) {
                    result.error = e;
                } catch (const std::exception& e) {
                    result.error = Error(ErrorKind::Decode, "", e.what());
                }
                return result;
            },
            std::move(callback));
    }

private:
    template <MappedRecord T>
    static T DecodeKeepingDefaults(const std::string& table, const Item& item) {
        std::vector<std::string> problems;
        T record = T::Schema().FromItemKeepingDefaults(item, problems);
        if (!problems.empty()) {
            WarnDefaultsKept(table, T::Schema().KeyText(item), problems);
        }
        return record;
    }
    // A record type that asks for it (SKIP_RECORD_WITH_PROBLEMS) is left out of a
    // scan when an attribute has the wrong shape, rather than read with a default.
    template <MappedRecord T>
    static std::optional<T> DecodeOrSkip(const std::string& table, const Item& item) {
        std::vector<std::string> problems;
        T record = T::Schema().FromItemKeepingDefaults(item, problems);
        if (!problems.empty()) {
            WarnSkipped(table, T::Schema().KeyText(item), problems);
            return std::nullopt;
        }
        return record;
    }
    // One warning line per record, naming the table, the record and each attribute.
    static void WarnSkipped(const std::string& table, const std::string& id,
                            const std::vector<std::string>& problems);
    static void WarnDefaultsKept(const std::string& table, const std::string& id,
                                 const std::vector<std::string>& problems);

    template <class R>
    void Deliver(std::function<void(R)> callback, R result) {
        auto shared = std::make_shared<R>(std::move(result));
        mainThread_.Post([alive = alive_, callback = std::move(callback), shared]() {
            if (alive->load() && callback) {
                callback(std::move(*shared));
            }
        });
    }

    // Runs `work` on a worker and hands its result to `callback` on the main thread.
    template <class Work, class R = std::invoke_result_t<Work>>
    void Run(Work work, std::function<void(R)> callback, const std::string& orderKey = {}) {
        executor_->Run(
            [work = std::move(work), callback = std::move(callback), alive = alive_,
             queue = &mainThread_]() mutable {
                auto shared = std::make_shared<R>(work());
                queue->Post([alive, callback = std::move(callback), shared]() {
                    if (alive->load() && callback) {
                        callback(std::move(*shared));
                    }
                });
            },
            orderKey);
    }

    std::shared_ptr<Store> store_;
    engine::MainThreadQueue& mainThread_;
    std::shared_ptr<std::atomic<bool>> alive_;
    std::shared_ptr<Executor> executor_;
};

}  // namespace dynamo
