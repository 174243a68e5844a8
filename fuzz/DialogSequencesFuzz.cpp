// The dialog sequences file (content/dialogs/sequences.json): parsing never crashes,
// and a refused file keeps no sequences and says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "ui/DialogScene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto content = Dialog::ParseDialogContent(text, false);
    if (!content.ok() && !content.sequences.empty()) {
        std::abort();
    }
    return 0;
}
