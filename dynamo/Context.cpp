/*
 * Wraps each blocking store call in a closure for a worker, turning the outcome, value or
 * exception, into one result object that goes to the callback. The closures own their arguments
 * and a shared reference to the store, so a call under way does not depend on the Context still
 * existing. Gets and puts can carry an order key; scans carry none. The two warning helpers serve
 * the decoding templates in the header.
 */
#include "dynamo/Context.h"

#include "dynamo/JsonCodec.h"
#include "engine/platform/Log.h"

namespace dynamo {

// The queue is held by reference and queued jobs keep a plain pointer to it, so it must outlive
// the context and the jobs still running.
Context::Context(std::shared_ptr<Store> store, engine::MainThreadQueue& mainThread,
                 std::shared_ptr<Executor> executor)
    : store_(std::move(store)),
      mainThread_(mainThread),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      executor_(std::move(executor)) {}

Context::~Context() {
    // Posted deliveries share this flag and test it just before the callback. The work itself does
    // not look at it, so a save already started can still be written.
    alive_->store(false);
}

// Equal table and key must give equal text, so pass the key alone, never the whole item.
std::string Context::OrderKey(const std::string& table, const Item& key) {
    std::string order = table;
    order += '\n';
    try {
        AppendItemJson(order, key);
    } catch (const Error&) {
        return {};  // an unwritable key fails on its own; no order to keep
    }
    return order;
}

void Context::GetItem(std::string table, Item key, bool consistentRead,
                      std::function<void(Result<std::optional<Item>>)> callback) {
    // Must come before Run: the captures move table and key away.
    std::string order = OrderKey(table, key);
    Run(
        [store = store_, table = std::move(table), key = std::move(key), consistentRead]() {
            Result<std::optional<Item>> result;
            // An exception leaving this closure would skip the post to the main thread, and the
            // callback would never hear of the call.
            try {
                result.value = store->GetItem(table, key, consistentRead);
            } catch (const Error& e) {
                result.error = e;
            } catch (const std::exception& e) {
                result.error = Error(ErrorKind::Decode, "", e.what());
            }
            return result;
        },
        std::move(callback), order);
}

void Context::PutItem(std::string table, Item item, std::function<void(Done)> callback,
                      const std::string& orderKey) {
    Run(
        [store = store_, table = std::move(table), item = std::move(item)]() {
            Done result;
            try {
                store->PutItem(table, item);
            } catch (const Error& e) {
                result.error = e;
            } catch (const std::exception& e) {
                result.error = Error(ErrorKind::Transport, "", e.what());
            }
            return result;
        },
        std::move(callback), orderKey);
}

void Context::PutItemIfNewer(std::string table, Item item, std::string versionAttribute,
                             std::function<void(Result<bool>)> callback,
                             const std::string& orderKey) {
    Run(
        [store = store_, table = std::move(table), item = std::move(item),
         versionAttribute = std::move(versionAttribute)]() {
            Result<bool> result;
            try {
                // On an error the value stays false as well, so callers check ok() before reading
                // it as "not newer".
                result.value = store->PutItemIfNewer(table, item, versionAttribute);
            } catch (const Error& e) {
                result.error = e;
            } catch (const std::exception& e) {
                result.error = Error(ErrorKind::Transport, "", e.what());
            }
            return result;
        },
        std::move(callback), orderKey);
}

void Context::ScanItems(ScanRequest request, std::function<void(ScanResult<Item>)> callback) {
    Run(
        [store = store_, request = std::move(request)]() {
            ScanResult<Item> result;
            try {
                // Assigned only when the whole scan succeeds; an error leaves items empty, not
                // partly filled.
                result.items = store->ScanAll(request);
            } catch (const Error& e) {
                result.error = e;
            } catch (const std::exception& e) {
                result.error = Error(ErrorKind::Transport, "", e.what());
            }
            return result;
        },
        std::move(callback));
}

void Context::WarnSkipped(const std::string& table, const std::string& id,
                          const std::vector<std::string>& problems) {
    std::string line = table + " record \"" + id + "\" skipped: ";
    for (std::size_t i = 0; i < problems.size(); ++i) {
        // Problems "a" and "b" are joined as "a; b".
        line += (i ? "; " : "") + problems[i];
    }
    engine::Log::Warning(line);
}

void Context::WarnDefaultsKept(const std::string& table, const std::string& id,
                               const std::vector<std::string>& problems) {
    std::string line = table + " record \"" + id + "\": ";
    for (std::size_t i = 0; i < problems.size(); ++i) {
        line += (i ? "; " : "") + problems[i];
    }
    engine::Log::Warning(line + " (the default is used)");
}

}  // namespace dynamo
