#pragma once
// The default back end: every table in one SQLite file, items kept in the same
// DynamoDB JSON encoding, scans in key order with DynamoDB's 1 MB pages and the
// same conditions and results as the HTTP back end. Each write is one
// transaction, so a crash never leaves half an item.
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "dynamo/Store.h"

struct sqlite3;

namespace dynamo {

class EmbeddedStore final : public Store {
public:
    // ":memory:" keeps everything in memory (tests). Throws Error when the file
    // cannot be opened or is not a store.
    explicit EmbeddedStore(const std::string& path);
    ~EmbeddedStore() override;
    EmbeddedStore(const EmbeddedStore&) = delete;
    EmbeddedStore& operator=(const EmbeddedStore&) = delete;

    std::optional<Item> GetItem(const std::string& table, const Item& key,
                                bool consistentRead) override;
    void PutItem(const std::string& table, const Item& item) override;
    bool PutItemIfNewer(const std::string& table, const Item& item,
                        const std::string& versionAttribute) override;
    ScanPage Scan(const ScanRequest& request) override;
    void CreateTable(const TableSpec& tableDef) override;
    void DeleteTable(const std::string& table) override;
    std::vector<std::string> ListTables() override;
    TableSpec DescribeTable(const std::string& table) override;
    // All in one transaction: either every item is written or none.
    void PutItems(const std::string& table, const std::vector<Item>& items) override;
    // Several tables' items in one transaction: either every item of every table is
    // written or none (a first start's whole content).
    void PutTables(const std::vector<std::pair<std::string, std::vector<Item>>>& tables);
    // One transaction for the whole stream: a failure anywhere writes nothing.
    void PutStream(const std::string& table, const std::function<bool(Item&)>& next,
                   const std::function<void(std::size_t)>& progress = {}) override;

private:
    void PutInOneTransaction(
        const std::vector<std::pair<const std::string*, const std::vector<Item>*>>& tables);
    TableSpec RequireTable(const std::string& table);
    std::string KeyBytes(const TableSpec& tableDef, const Item& itemOrKey, bool keyOnly);
    void Exec(const char* sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace dynamo
