#pragma once
// Unsigned integers as little-endian bytes, the order the player's save and the
// question cache store their numbers in.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

// Appends `value` lowest byte first to a byte container (std::string or a byte vector).
template <std::unsigned_integral U, class Container>
void AppendLittleEndian(Container& out, U value) {
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        out.push_back(static_cast<typename Container::value_type>(
            static_cast<std::uint8_t>(value >> (8 * i))));
    }
}

// Reads a U at `pos` and moves past it; false, with `pos` and `value` untouched, when
// fewer than sizeof(U) bytes are left.
template <std::unsigned_integral U>
bool ReadLittleEndian(std::span<const std::uint8_t> in, std::size_t& pos, U& value) {
    if (pos > in.size() || in.size() - pos < sizeof(U)) {
        return false;
    }
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        v = static_cast<U>(v | (static_cast<U>(in[pos + i]) << (8 * i)));
    }
    pos += sizeof(U);
    value = v;
    return true;
}

}  // namespace engine
