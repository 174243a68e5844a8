// DynamoDB JSON from a server: decoding never crashes, and whatever decodes
// encodes back to text that decodes to the same item.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dynamo/Error.h"
#include "dynamo/JsonCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const dynamo::Item item = dynamo::DecodeItem(text);
        const dynamo::Item again = dynamo::DecodeItem(dynamo::EncodeItem(item));
        if (!(again == item)) {
            std::abort();
        }
    } catch (const dynamo::Error&) {
    }
    try {
        (void)dynamo::DecodeScanResponse(text);
    } catch (const dynamo::Error&) {
    }
    return 0;
}
