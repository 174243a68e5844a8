// The store layout file (content/store/store.json): parsing never crashes, and a
// refused file keeps no sections and says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "ui/StoreScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto content = UI::ParseStoreContent(text);
    if (!content.ok() && !content.sections.empty()) {
        std::abort();
    }
    return 0;
}
