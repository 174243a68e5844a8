#pragma once
// The embedded store of a first start: its tables, and the demo content when it has
// no players yet, so a fresh install can be played at once.
#include <filesystem>
#include <string>

namespace app {

struct ProvisionResult {
    bool imported = false;  // the demo tables were written
    std::string error;      // why the store could not be prepared
    bool ok() const { return error.empty(); }
};

// Creates the missing cloud tables in the store file and, when NUV_Players is
// empty, imports every `*.jsonl` of `tablesFolder` (named after its table), all or
// nothing: a bad file or a failed write imports none of them.
ProvisionResult ProvisionEmbeddedStore(const std::filesystem::path& storeFile,
                                       const std::filesystem::path& tablesFolder);

}  // namespace app
