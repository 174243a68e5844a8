/*
 * Copies the text byte by byte, so each byte of a multi-byte UTF-8 character gets its own escape.
 */
#include "engine/platform/PercentEncoding.h"

#include "engine/platform/HexDigits.h"

namespace engine {

std::string PercentEncode(std::string_view text, bool keepSlash) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Unsigned, so that byte 0xE9 shifts to 0xE for its first digit; a negative char would
        // shift to a negative number.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HexDigit(c >> 4, true);
            out += HexDigit(c, true);
        }
    }
    return out;
}

}  // namespace engine
