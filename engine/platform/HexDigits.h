#pragma once
// Hexadecimal digits: read in any case (GUIDs, \u escapes, percent-encoded paths, the
// preferences file's byte values), written in lower case unless a format wants upper.
#include <string>
#include <string_view>

namespace engine {

// 0 to 15, or -1 for a character that is not a hexadecimal digit.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The digit of the low four bits of `value`.
constexpr char HexDigit(unsigned value, bool upper = false) {
    return (upper ? "0123456789ABCDEF" : "0123456789abcdef")[value & 0xF];
}

// Two lower-case digits a byte, in order.
inline std::string ToHex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += HexDigit(b >> 4);
        out += HexDigit(b);
    }
    return out;
}

}  // namespace engine
