/*
 * Supplies the parts of Store that can be built on a back end's own Scan and PutItem: collecting a
 * whole scan, and saving many items from a list or a stream.
 */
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
        // The last page returns before this, so the guard counts pages that have a successor. The
        // key must be encoded before the next line moves it away.
        guard.Page(page.bytes, EncodeItem(*page.lastEvaluatedKey));
        request.exclusiveStartKey = std::move(page.lastEvaluatedKey);
    }
}

void Store::PutItems(const std::string& table, const std::vector<Item>& items) {
    for (const auto& item : items) {
        PutItem(table, item);
    }
}

void Store::PutStream(const std::string& table, const std::function<bool(Item&)>& next,
                      const std::function<void(std::size_t)>& progress) {
    constexpr std::size_t BATCH = 500;
    std::vector<Item> batch;
    std::size_t written = 0;
    Item item;
    // Reads one item ahead to know when the final, partly filled batch is due: 1200 items are
    // written as 500, 500 and 200, with progress hearing 500, 1000 and 1200. An empty stream
    // writes nothing.
    for (bool more = next(item); more || !batch.empty();) {
        if (more) {
            batch.push_back(std::move(item));
            // A moved-from item has no defined content, so next is given a fresh one.
            item = Item();
            more = next(item);
        }
        if (batch.size() == BATCH || (!more && !batch.empty())) {
            PutItems(table, batch);
            written += batch.size();
            batch.clear();
            if (progress) {
                progress(written);
            }
        }
    }
}

Item KeyOf(const std::string& hashKey, AttributeValue value) {
    Item key;
    key.emplace(hashKey, std::move(value));
    return key;
}

}  // namespace dynamo
