#pragma once
// A 128-bit identifier with its standard text form and the mixed-endian byte
// layout the save blob uses; new ones are random version-4 identifiers from the
// operating system's random source, so ids of two devices never collide by seed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    Guid() = default;
    // Bytes in text order (as the 32 hex digits read).
    explicit Guid(const std::array<std::uint8_t, 16>& textOrder) : bytes_(textOrder) {}

    // Accepts the 36-character hyphenated form, with or without braces, or 32 hex
    // digits; any case. Nothing for anything else.
    static std::optional<Guid> Parse(std::string_view text);
    // A new random identifier (version 4, variant 1); throws std::runtime_error
    // when the system cannot give random bytes.
    static Guid NewRandom();
    // Lower-case, hyphenated, 36 characters.
    std::string ToString() const;

    // First field (32 bits), second and third (16 bits) little-endian, then the last 8 bytes.
    std::array<std::uint8_t, 16> ToMixedEndian() const;
    static Guid FromMixedEndian(const std::uint8_t* sixteen);

    bool operator==(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine
