#pragma once
// Texts must travel as valid UTF-8. A lone UTF-16 surrogate has no UTF-8 form,
// so the client refuses it instead of replacing it with something else.
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Utf8.h"

namespace dynamo {

using engine::AppendUtf8;
using engine::FindInvalidUtf8;
bool IsValidUtf8(std::string_view text);
// Throws Error (Validation) at a lone surrogate.
std::string Utf16ToUtf8(std::u16string_view text);
// Throws Error (Validation) on invalid UTF-8.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace dynamo
