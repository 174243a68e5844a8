/*
 * Hooks a timed line about the items read so far into a table source.
 */
#include "tools/nuvadmin/ProgressLines.h"

#include <chrono>
#include <memory>
#include <ostream>

namespace nuvadmin {

void WatchProgress(VerbContext& ctx, TableSource& source) {
    if (!ctx.progress) {
        return;
    }
    // The clock starts now, so a scan of under a second prints nothing. The time is shared because
    // the callback outlives this function; ctx, held by reference, must outlive the callback's
    // use.
    auto last =
        std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    source.OnProgress([&ctx, last](const std::string& table, std::size_t read) {
        const auto now = std::chrono::steady_clock::now();
        if (now - *last > std::chrono::seconds(1)) {
            ctx.err << "read " << read << " items of " << table << "\n";
            *last = now;
        }
    });
}

}  // namespace nuvadmin
