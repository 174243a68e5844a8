#pragma once
// Hexadecimal digits, read in any case: GUIDs, \u escapes, percent-encoded paths and
// the preferences file's byte values all read them.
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

}  // namespace engine
