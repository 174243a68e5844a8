/*
 * Writes and reads the save blob's numbers through unsigned integers of the same width. The blob
 * carries no field markers here, so a caller must read fields in the order and widths they were
 * written.
 */
#include "gamedata/ByteForm.h"

#include <bit>

#include "engine/platform/LittleEndian.h"

namespace GameData::ByteForm {

namespace {
using engine::AppendLittleEndian;
using engine::ReadLittleEndian;
}  // namespace

void WriteByte(Bytes& out, std::uint8_t value) {
    out.push_back(value);
}
void WriteFloat(Bytes& out, float value) {
    // Copies the bit pattern, not the number: 1.0f is 0x3F800000, stored as 00 00 80 3F.
    AppendLittleEndian(out, std::bit_cast<std::uint32_t>(value));
}
void WriteInt64(Bytes& out, std::int64_t value) {
    AppendLittleEndian(out, static_cast<std::uint64_t>(value));
}
void WriteUInt16(Bytes& out, std::uint16_t value) {
    AppendLittleEndian(out, value);
}

bool ReadByte(ByteView in, std::size_t& pos, std::uint8_t& value) {
    return ReadLittleEndian(in, pos, value);
}
bool ReadFloat(ByteView in, std::size_t& pos, float& value) {
    std::uint32_t raw = 0;
    // Reading into raw first keeps the caller's value unchanged on failure.
    if (!ReadLittleEndian(in, pos, raw)) {
        return false;
    }
    value = std::bit_cast<float>(raw);
    return true;
}
bool ReadInt64(ByteView in, std::size_t& pos, std::int64_t& value) {
    std::uint64_t raw = 0;
    if (!ReadLittleEndian(in, pos, raw)) {
        return false;
    }
    // Eight FF bytes come back as -1.
    value = static_cast<std::int64_t>(raw);
    return true;
}
bool ReadUInt16(ByteView in, std::size_t& pos, std::uint16_t& value) {
    return ReadLittleEndian(in, pos, value);
}

}  // namespace GameData::ByteForm
