// The question cache file as it lies on disk, perhaps cut short or tampered with:
// decoding never crashes, and what decodes encodes to bytes that decode and encode
// to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "engine/platform/Log.h"
#include "quiz/QuestionCacheFile.h"

namespace {

std::span<const std::uint8_t> View(const std::string& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    std::string error;
    const auto questions = ExtensionMethods::DecodeQuestionCache({data, size}, error);
    if (!questions) {
        return 0;
    }
    const std::string written = ExtensionMethods::EncodeQuestionCache(*questions);
    const auto again = ExtensionMethods::DecodeQuestionCache(View(written), error);
    if (!again || ExtensionMethods::EncodeQuestionCache(*again) != written) {
        std::abort();
    }
    return 0;
}
