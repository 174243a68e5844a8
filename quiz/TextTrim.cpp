#include "quiz/TextTrim.h"

namespace Quiz {

namespace {
// Length of the white space that starts at `at`, 0 when none.
std::size_t SpaceAt(std::string_view s, std::size_t at) {
    const unsigned char c = static_cast<unsigned char>(s[at]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    if (c == 0xC2 && at + 1 < s.size() && static_cast<unsigned char>(s[at + 1]) == 0xA0) {
        return 2;
    }
    return 0;
}
// Length of the white space that ends right before `end`, 0 when none.
std::size_t SpaceBefore(std::string_view s, std::size_t end) {
    const unsigned char c = static_cast<unsigned char>(s[end - 1]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
        return 1;
    }
    if (c == 0xA0 && end >= 2 && static_cast<unsigned char>(s[end - 2]) == 0xC2) {
        return 2;
    }
    return 0;
}
}  // namespace

std::string TrimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        const std::size_t n = SpaceAt(text, begin);
        if (n == 0) {
            break;
        }
        begin += n;
    }
    while (end > begin) {
        const std::size_t n = SpaceBefore(text, end);
        if (n == 0) {
            break;
        }
        end -= n;
    }
    return std::string(text.substr(begin, end - begin));
}

}  // namespace Quiz
