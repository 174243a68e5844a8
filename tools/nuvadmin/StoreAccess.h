#pragma once
// Opening the store a command names and reading tables page by page, shared by
// the verbs.
#include <functional>
#include <memory>
#include <string>

#include "dynamo/Store.h"

namespace nuvadmin {

// The embedded store at `storePath`, or else the server at `endpoint` with the
// credentials of the environment. Throws Failure (2) on a settings error.
std::unique_ptr<dynamo::Store> OpenStore(const std::string& endpoint, const std::string& storePath);

// The key value of `text` for a table whose hash key has `tableDef`'s type.
dynamo::AttributeValue KeyValue(const dynamo::TableSpec& tableDef, const std::string& text);

// Every item of `table`, page by page, without holding more than a page; the
// page loop is bounded by a ScanGuard. `progress` hears the count read so far.
void ForEachItem(dynamo::Store& store, const std::string& table,
                 const std::function<void(const dynamo::Item&)>& visit,
                 const std::function<void(std::size_t read)>& progress = {});

}  // namespace nuvadmin
