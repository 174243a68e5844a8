#pragma once
// The save blob as text. In memory the blob is a string of 16-bit code units, two
// bytes each (any value, lone surrogates included). A cloud string must be valid
// UTF-8, so the stored form is "b64:" followed by the blob bytes in base64. A plain
// blob string always starts with a code unit whose low byte is the version (0x16),
// never with 'b', so records stored in the plain form still load.
#include <optional>
#include <string>
#include <string_view>

#include "gamedata/ByteForm.h"

namespace GameData::SaveBlobText {

inline constexpr std::string_view TRANSPORT_PREFIX = "b64:";

// Byte 2k is the low byte of code unit k; an odd last byte is dropped.
std::u16string BytesToUnits(ByteForm::ByteView bytes);
ByteForm::Bytes UnitsToBytes(std::u16string_view units);

// The stored text of a blob: always valid UTF-8, always the prefixed form.
std::string ToTransport(ByteForm::ByteView bytes);
// The blob bytes of a stored text, in either form; nothing for garbage (bad
// base64 after the prefix, invalid UTF-8 in a plain text).
std::optional<ByteForm::Bytes> FromTransport(std::string_view text);

}  // namespace GameData::SaveBlobText
