#pragma once
// A 128-bit identifier with its standard text form and the mixed-endian byte
// layout the save blob uses.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quiz {

class Guid {
public:
    Guid() = default;
    // Bytes in text order (as the 32 hex digits read).
    explicit Guid(const std::array<std::uint8_t, 16>& textOrder) : bytes_(textOrder) {}

    // Accepts the 36-character hyphenated form, with or without braces, or 32 hex
    // digits; any case. Nothing for anything else.
    static std::optional<Guid> Parse(std::string_view text);
    // Lower-case, hyphenated, 36 characters.
    std::string ToString() const;

    // First field (32 bits), second and third (16 bits) little-endian, then the last 8 bytes.
    std::array<std::uint8_t, 16> ToMixedEndian() const;
    static Guid FromMixedEndian(const std::uint8_t* sixteen);

    bool operator==(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace Quiz
