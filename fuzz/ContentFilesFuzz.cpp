// The game's content files (badges, levels, campaigns, cleaning), edited by hand and
// shipped beside the program: the four texts are the input's parts, in that order.
// Loading never crashes; a refusal always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/platform/Log.h"
#include "fuzz/FuzzInput.h"
#include "gamedata/ContentLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const auto parts = fuzzinput::Parts(fuzzinput::Text(data, size), 4);
    const GameData::ContentLoader::Texts texts{parts[0], parts[1], parts[2], parts[3]};
    const auto result = GameData::ContentLoader::LoadTexts(texts, "content/gamedata");
    if (!result.ok() && result.error.empty()) {
        std::abort();
    }
    return 0;
}
