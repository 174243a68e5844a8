#pragma once
// Formats integers into one reused buffer, so a counter can be shown every frame
// without making new text. The returned view is valid until the next call.
#include <string>
#include <string_view>
#include <vector>

class IntToString {
public:
    static constexpr char num[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};

    explicit IntToString(int capacity);

    // Digits of val (>= 0) from position 0; later positions keep what they held.
    std::string_view ToString(int val);
    static std::string_view GarbageFreeString(const std::string& builder) { return builder; }

private:
    std::vector<char> chars;
    std::string builder;
};
