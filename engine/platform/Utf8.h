#pragma once
// UTF-8 and UTF-16 text, checked both ways. The cloud's strings must be valid
// UTF-8 and the save blob holds 16-bit code units, so every converter of the game
// shares these rules: no overlong forms, no encoded surrogates, nothing past
// U+10FFFF, and no lone surrogate on the UTF-16 side.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Byte offset of the first invalid sequence, or nothing when the text is valid.
std::optional<std::size_t> FindInvalidUtf8(std::string_view text);
// Appends one code point (at most U+10FFFF, not a surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// False, with the position of the lone surrogate in `failedAt`, when there is one.
bool Utf16ToUtf8(std::u16string_view text, std::string& out, std::size_t* failedAt = nullptr);
// False, with the byte offset of the invalid sequence in `failedAt`, on invalid UTF-8.
bool Utf8ToUtf16(std::string_view text, std::u16string& out, std::size_t* failedAt = nullptr);

}  // namespace engine
