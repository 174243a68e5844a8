// The header block of a big-file download's HTTP answer, as the worker cuts it from
// what the server sent: the status and the Content-Length are read without a crash,
// a status is 0 or a three-digit code, and a length is only ever digits the header
// really holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "framework/BigFileDownload.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    std::string header(fuzzinput::Text(data, size));
    if (const auto end = header.find("\r\n\r\n"); end != std::string::npos) {
        header.resize(end + 2);
    }
    const int status = BigFileDownload::ParseStatus(header);
    if (status != 0 && (status < 100 || status > 999)) {
        std::abort();
    }
    if (const auto length = BigFileDownload::ParseContentLength(header)) {
        if (header.find(std::to_string(*length)) == std::string::npos) {
            std::abort();  // a number made up from nothing in the header
        }
    }
    return 0;
}
