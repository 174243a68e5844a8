/*
 * Collects digits from the lowest up in a scratch buffer, then reverses them into the reused
 * string.
 */
#include "framework/IntToString.h"

IntToString::IntToString(int capacity)
    : chars(static_cast<std::size_t>(capacity > 0 ? capacity : 0)),
      builder(static_cast<std::size_t>(capacity > 0 ? capacity : 0), ' ') {}

std::string_view IntToString::ToString(int val) {
    if (chars.empty()) {
        return GarbageFreeString(builder);
    }
    // Negative values are not formatted by this class; show them as 0.
    unsigned v = val < 0 ? 0u : static_cast<unsigned>(val);
    std::size_t count = 0;
    // The body runs at least once, so 0 gives one digit. For 407 chars holds 7, 0, 4 and builder
    // starts with 407.
    do {
        chars[count++] = num[v % 10];
        v /= 10;
    } while (v != 0 && count < chars.size());
    for (std::size_t i = 0; i < count; ++i) {
        builder[i] = chars[count - 1 - i];
    }
    return GarbageFreeString(builder);
}
