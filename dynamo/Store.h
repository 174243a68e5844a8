#pragma once
// The blocking operations every back end offers. They may be called from any
// thread; failures are thrown as dynamo::Error. The game does not call these
// directly: Context runs them on a worker and hands results to the main thread.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dynamo/AttributeValue.h"

namespace dynamo {

struct TableSpec {
    std::string name;
    std::string hashKey;
    AttributeType hashKeyType = AttributeType::S;
};

enum class ScanOperator { Equal, NotNull };

struct ScanCondition {
    std::string attribute;
    ScanOperator op = ScanOperator::Equal;
    AttributeValue value;  // for Equal
};

struct ScanRequest {
    std::string table;
    std::vector<ScanCondition> conditions;
    bool consistentRead = false;
    std::optional<Item> exclusiveStartKey;
    std::optional<int> limit;
};

struct ScanPage {
    std::vector<Item> items;
    std::optional<Item> lastEvaluatedKey;
    long long scannedCount = 0;
    std::size_t bytes = 0;  // what the page took to read, for the scan's limits
};

class Store {
public:
    virtual ~Store() = default;

    // The item whose key attributes equal `key`, or nothing.
    virtual std::optional<Item> GetItem(const std::string& table, const Item& key,
                                        bool consistentRead) = 0;
    // Replaces the whole item with the same key.
    virtual void PutItem(const std::string& table, const Item& item) = 0;
    // Saves the whole item only over an older one: the condition
    // `attribute_not_exists(#v) OR #v < :v` on the number attribute `versionAttribute`,
    // checked and written at once. False when the stored item is as new or newer
    // (nothing written); an item without that number attribute is refused.
    virtual bool PutItemIfNewer(const std::string& table, const Item& item,
                                const std::string& versionAttribute) = 0;
    // One page of at most 1 MB of items read.
    virtual ScanPage Scan(const ScanRequest& request) = 0;
    virtual void CreateTable(const TableSpec& tableDef) = 0;
    virtual void DeleteTable(const std::string& table) = 0;
    virtual std::vector<std::string> ListTables() = 0;
    // The table's name and hash key; throws ResourceNotFoundException.
    virtual TableSpec DescribeTable(const std::string& table) = 0;
    // Many items at once (imports); the default saves them one by one.
    virtual void PutItems(const std::string& table, const std::vector<Item>& items);
    // Every item `next` fills in, until it returns false, without holding them all.
    // The embedded store writes them in one transaction (all or none); the default
    // writes batches of PutItems, so a failure leaves the batches before it saved.
    // `progress` (optional) hears the count written after each batch.
    virtual void PutStream(const std::string& table, const std::function<bool(Item&)>& next,
                           const std::function<void(std::size_t written)>& progress = {});

    // Every page of a scan, in order.
    std::vector<Item> ScanAll(ScanRequest request);
};

// A key item {hashKey: value}.
Item KeyOf(const std::string& hashKey, AttributeValue value);

}  // namespace dynamo
