#pragma once
// A text as a JSON string literal, quotes included. Every JSON the game writes by hand
// (DynamoDB requests, the avatar's configuration text) escapes the same way.
#include <string>
#include <string_view>

namespace engine {

// Escapes the quote, the backslash and every control character (\n, \r, \t by name, the
// rest as \u00XX); other bytes are copied as they are, so valid UTF-8 stays valid.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace engine
