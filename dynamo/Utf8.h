#pragma once
// Texts must travel as valid UTF-8. A lone UTF-16 surrogate has no UTF-8 form,
// so the client refuses it instead of replacing it with something else.
#include <optional>
#include <string>
#include <string_view>

namespace dynamo {

// Byte offset of the first invalid sequence, or nothing when the text is valid.
std::optional<std::size_t> FindInvalidUtf8(std::string_view text);
bool IsValidUtf8(std::string_view text);

// Appends one code point (at most U+10FFFF, not a surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Throws Error (Validation) at a lone surrogate.
std::string Utf16ToUtf8(std::u16string_view text);
// Throws Error (Validation) on invalid UTF-8.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace dynamo
