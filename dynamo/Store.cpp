#include "dynamo/Store.h"

#include "dynamo/JsonCodec.h"
#include "dynamo/ScanGuard.h"

namespace dynamo {

std::vector<Item> Store::ScanAll(ScanRequest request) {
    std::vector<Item> all;
    ScanGuard guard("scan of " + request.table);
    for (;;) {
        ScanPage page = Scan(request);
        all.insert(all.end(), std::make_move_iterator(page.items.begin()),
                   std::make_move_iterator(page.items.end()));
        if (!page.lastEvaluatedKey || page.lastEvaluatedKey->empty()) {
            return all;
        }
        guard.Page(page.bytes, EncodeItem(*page.lastEvaluatedKey));
        request.exclusiveStartKey = std::move(page.lastEvaluatedKey);
    }
}

void Store::PutItems(const std::string& table, const std::vector<Item>& items) {
    for (const auto& item : items) {
        PutItem(table, item);
    }
}

Item KeyOf(const std::string& hashKey, AttributeValue value) {
    Item key;
    key.emplace(hashKey, std::move(value));
    return key;
}

}  // namespace dynamo
