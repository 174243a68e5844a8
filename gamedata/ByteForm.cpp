#include "gamedata/ByteForm.h"

#include <bit>

namespace GameData::ByteForm {

namespace {
template <class U>
void WriteLittle(Bytes& out, U value) {
    for (std::size_t i = 0; i < sizeof(U); ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}
template <class U>
bool ReadLittle(ByteView in, std::size_t& pos, U& value) {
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
}  // namespace

void WriteByte(Bytes& out, std::uint8_t value) {
    out.push_back(value);
}
void WriteFloat(Bytes& out, float value) {
    WriteLittle(out, std::bit_cast<std::uint32_t>(value));
}
void WriteInt64(Bytes& out, std::int64_t value) {
    WriteLittle(out, static_cast<std::uint64_t>(value));
}
void WriteUInt16(Bytes& out, std::uint16_t value) {
    WriteLittle(out, value);
}

bool ReadByte(ByteView in, std::size_t& pos, std::uint8_t& value) {
    return ReadLittle(in, pos, value);
}
bool ReadFloat(ByteView in, std::size_t& pos, float& value) {
    std::uint32_t raw = 0;
    if (!ReadLittle(in, pos, raw)) {
        return false;
    }
    value = std::bit_cast<float>(raw);
    return true;
}
bool ReadInt64(ByteView in, std::size_t& pos, std::int64_t& value) {
    std::uint64_t raw = 0;
    if (!ReadLittle(in, pos, raw)) {
        return false;
    }
    value = static_cast<std::int64_t>(raw);
    return true;
}
bool ReadUInt16(ByteView in, std::size_t& pos, std::uint16_t& value) {
    return ReadLittle(in, pos, value);
}

}  // namespace GameData::ByteForm
