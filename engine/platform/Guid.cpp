/*
 * Converts identifiers between text, random bytes and the mixed-endian layout. The stored bytes
 * stay in text order throughout, so parsing and printing run straight through them and only the
 * two mixed-endian methods reorder.
 */
#include "engine/platform/Guid.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "engine/platform/HexDigits.h"

namespace engine {

std::optional<Guid> Guid::Parse(std::string_view text) {
    // 38 characters are the 36 of the hyphenated form plus two braces; braces around 32 bare
    // digits are refused.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
        text = text.substr(1, 36);
    }
    std::string digits;
    if (text.size() == 36) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            // Refuses both a missing hyphen at these four places and a stray one elsewhere, which
            // leaves exactly 32 characters in digits.
            if (dash != (text[i] == '-')) {
                return std::nullopt;
            }
            if (!dash) {
                digits += text[i];
            }
        }
    } else if (text.size() == 32) {
        digits = std::string(text);
    } else {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < 16; ++i) {
        const int hi = HexDigitValue(digits[2 * i]);
        const int lo = HexDigitValue(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Guid(bytes);
}

Guid Guid::NewRandom() {
    std::array<std::uint8_t, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("no random bytes from the system for a new identifier");
    }
    // Puts version 4 in the high half of byte 6 and keeps the random low half: 0xFF becomes 0x4F.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Sets the top two bits of byte 8 to binary 10, so the fourth group starts with 8, 9, a or b.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::string Guid::ToString() const {
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += HexDigit(bytes_[i] >> 4u);
        // HexDigit uses only the low four bits, so the byte needs no mask.
        text += HexDigit(bytes_[i]);
    }
    return text;
}

std::array<std::uint8_t, 16> Guid::ToMixedEndian() const {
    std::array<std::uint8_t, 16> out{};
    // Reverses the first three fields: text starting 00112233-4455-6677 gives the bytes 33 22 11
    // 00 55 44 77 66. The last eight stay in place.
    static constexpr int ORDER[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < 16; ++i) {
        out[i] = bytes_[static_cast<std::size_t>(ORDER[i])];
    }
    return out;
}

// Undoes ToMixedEndian by writing through the same order table. The pointer must have 16 readable
// bytes behind it.
Guid Guid::FromMixedEndian(const std::uint8_t* sixteen) {
    std::array<std::uint8_t, 16> text{};
    static constexpr int ORDER[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (std::size_t i = 0; i < 16; ++i) {
        text[static_cast<std::size_t>(ORDER[i])] = sixteen[i];
    }
    return Guid(text);
}

}  // namespace engine
