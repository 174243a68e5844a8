/*
 * Checks and converts text between UTF-8 and UTF-16 through the engine's converters, turning their
 * false result into a Validation error that gives the position.
 */
#include "dynamo/Utf8.h"

#include <cstdint>

#include "dynamo/Error.h"
#include "dynamo/Number.h"

namespace dynamo {

bool IsValidUtf8(std::string_view text) {
    return !FindInvalidUtf8(text).has_value();
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    std::size_t at = 0;
    // The converter reports failure by its return value and the place through `at`; throwing here
    // means a partly converted `out` never reaches the caller.
    if (!engine::Utf16ToUtf8(text, out, &at)) {
        throw Error(ErrorKind::Validation, "ValidationException",
                    "text has a lone UTF-16 surrogate at position " +
                        FormatNumber(static_cast<std::int64_t>(at)));
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    std::size_t at = 0;
    if (!engine::Utf8ToUtf16(text, out, &at)) {
        throw Error(
            ErrorKind::Validation, "ValidationException",
            "text is not valid UTF-8 at byte " + FormatNumber(static_cast<std::int64_t>(at)));
    }
    return out;
}

}  // namespace dynamo
