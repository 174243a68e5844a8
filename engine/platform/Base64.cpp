/*
 * Converts bytes to Base64 text with = padding and back. Encoding packs three bytes into 24 bits
 * and writes them as four 6-bit letters; decoding reverses this through Sextet and gives no value
 * for malformed text.
 */
#include "engine/platform/Base64.h"

#include <array>

namespace engine {

namespace {
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of ALPHABET: 'a' gives 26, '0' gives 52. White space and = give -1, so Base64Decode
// must handle padding before calling this.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}
}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    while (i + 3 <= bytes.size()) {
        // The casts stop a signed char from spreading its sign into the higher bits. "Man" packs
        // to 0x4D616E, whose sextets 19, 22, 5 and 46 give "TWFu".
        const std::uint32_t n = (static_cast<unsigned char>(bytes[i]) << 16) |
                                (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                static_cast<unsigned char>(bytes[i + 2]);
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += ALPHABET[(n >> 6) & 63];
        out += ALPHABET[n & 63];
        i += 3;
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits and = marks their letters: "M" gives "TQ==", "Ma" gives
        // "TWE=".
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) {
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += ALPHABET[(n >> 18) & 63];
        out += ALPHABET[(n >> 12) & 63];
        out += rest == 2 ? ALPHABET[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    return Base64Encode(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::array<int, 4> s{};
        int pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding is accepted only in the last two places of the final group; elsewhere =
            // reaches Sextet and fails.
            if (c == '=' && last && k >= 2) {
                ++pad;
                continue;
            }
            if (pad > 0) {
                return std::nullopt;  // data after the padding
            }
            s[k] = Sextet(c);
            if (s[k] < 0) {
                return std::nullopt;
            }
        }
        // Padded places are still 0 from the initialiser. "TQ==" gives 19 and 16, so v is
        // 0x4D0000, and pad 2 keeps only the first byte, "M".
        const auto v = static_cast<std::uint32_t>((s[0] << 18) | (s[1] << 12) | (s[2] << 6) | s[3]);
        out += static_cast<char>((v >> 16) & 0xFF);
        if (pad < 2) {
            out += static_cast<char>((v >> 8) & 0xFF);
        }
        if (pad < 1) {
            out += static_cast<char>(v & 0xFF);
        }
    }
    return out;
}

}  // namespace engine
