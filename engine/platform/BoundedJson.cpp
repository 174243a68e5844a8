/*
 * Scans the text once, byte by byte and without recursion, tracking only bracket depth and whether
 * it is inside a string. Grammar is left to the parser that runs afterwards.
 */
#include "engine/platform/BoundedJson.h"

namespace engine {

std::string CheckJsonLimits(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        return "JSON text of " + std::to_string(text.size()) + " bytes is over the limit of " +
               std::to_string(limits.maxBytes) + " bytes";
    }
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Skips the escaped character, so the quote in \" does not end the string and
                // expose later brackets to the count.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[" passes and the third "[" is refused.
            if (++depth > limits.maxDepth) {
                return "JSON nested deeper than " + std::to_string(limits.maxDepth) +
                       " levels (at byte " + std::to_string(i) + ")";
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

}  // namespace engine
