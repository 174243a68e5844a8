/*
 * Copies the text in runs, breaking only at characters that need an escape. Output is appended, so
 * what the caller already has in the string is kept.
 */
#include "engine/platform/JsonEscape.h"

#include "engine/platform/HexDigits.h"

namespace engine {

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, because with a signed char the UTF-8 bytes from 0x80 up would be negative and
        // pass for control characters.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        // Flushes the plain run before this character; for a"b that is "a", and the next run
        // starts at "b".
        out.append(text.data() + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += HexDigit(c >> 4u);
                out += HexDigit(c);
        }
    }
    out.append(text.data() + runStart, text.size() - runStart);
    out += '"';
}

}  // namespace engine
