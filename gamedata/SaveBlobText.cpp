/*
 * Converts save blobs to text and back, and UTF-16 units to little-endian byte pairs. ToTransport
 * writes prefixed Base64, while FromTransport also accepts a second form.
 */
#include "gamedata/SaveBlobText.h"

#include <cstdint>

#include "engine/platform/Base64.h"
#include "engine/platform/LittleEndian.h"
#include "engine/platform/Utf8.h"

namespace GameData::SaveBlobText {

std::u16string BytesToUnits(ByteForm::ByteView bytes) {
    std::u16string out;
    out.reserve(bytes.size() / 2);
    std::size_t pos = 0;
    std::uint16_t unit = 0;
    // Ends when fewer than two bytes remain, so an odd last byte is dropped.
    while (engine::ReadLittleEndian(bytes, pos, unit)) {
        out.push_back(static_cast<char16_t>(unit));
    }
    return out;
}

ByteForm::Bytes UnitsToBytes(std::u16string_view units) {
    ByteForm::Bytes out;
    out.reserve(units.size() * 2);
    for (char16_t u : units) {
        engine::AppendLittleEndian(out, static_cast<std::uint16_t>(u));
    }
    return out;
}

std::string ToTransport(ByteForm::ByteView bytes) {
    return std::string(TRANSPORT_PREFIX) + engine::Base64Encode(bytes);
}

std::optional<ByteForm::Bytes> FromTransport(std::string_view text) {
    // Once the prefix matches, bad Base64 is a failure and is not retried as the other form.
    if (text.substr(0, TRANSPORT_PREFIX.size()) == TRANSPORT_PREFIX) {
        const auto bytes = engine::Base64Decode(text.substr(TRANSPORT_PREFIX.size()));
        if (!bytes) {
            return std::nullopt;
        }
        return ByteForm::Bytes(bytes->begin(), bytes->end());
    }
    // Without the prefix, the text's UTF-16 units are the blob itself, two bytes each.
    std::u16string units;
    if (!engine::Utf8ToUtf16(text, units)) {
        return std::nullopt;
    }
    return UnitsToBytes(units);
}

}  // namespace GameData::SaveBlobText
