#include "dynamo/Context.h"

namespace dynamo {

Context::Context(std::shared_ptr<Store> store, engine::MainThreadQueue& mainThread,
                 std::shared_ptr<Executor> executor)
    : store_(std::move(store)),
      mainThread_(mainThread),
      alive_(std::make_shared<std::atomic<bool>>(true)),
      executor_(std::move(executor)) {}

Context::~Context() {
    alive_->store(false);
}

void Context::GetItem(std::string table, Item key, bool consistentRead,
                      std::function<void(Result<std::optional<Item>>)> callback) {
    Run(
        [store = store_, table = std::move(table), key = std::move(key), consistentRead]() {
            Result<std::optional<Item>> result;
            try {
                result.value = store->GetItem(table, key, consistentRead);
            } catch (const Error& e) {
                result.error = e;
            } catch (const std::exception& e) {
                result.error = Error(ErrorKind::Decode, "", e.what());
            }
            return result;
        },
        std::move(callback));
}

void Context::PutItem(std::string table, Item item, std::function<void(Done)> callback) {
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
        std::move(callback));
}

void Context::ScanItems(ScanRequest request, std::function<void(ScanResult<Item>)> callback) {
    Run(
        [store = store_, request = std::move(request)]() {
            ScanResult<Item> result;
            try {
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

}  // namespace dynamo
