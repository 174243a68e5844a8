#pragma once
// Little-endian pieces of the player save blob. Readers never read past the end:
// they return false and leave the position where it was.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace GameData::ByteForm {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

void WriteByte(Bytes& out, std::uint8_t value);
void WriteFloat(Bytes& out, float value);
void WriteInt64(Bytes& out, std::int64_t value);
void WriteUInt16(Bytes& out, std::uint16_t value);

bool ReadByte(ByteView in, std::size_t& pos, std::uint8_t& value);
bool ReadFloat(ByteView in, std::size_t& pos, float& value);
bool ReadInt64(ByteView in, std::size_t& pos, std::int64_t& value);
bool ReadUInt16(ByteView in, std::size_t& pos, std::uint16_t& value);

}  // namespace GameData::ByteForm
