#pragma once
// Base64 with the standard alphabet and padding: DynamoDB's binary values travel in it,
// and so does the player's save inside its UTF-8 record text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

std::string Base64Encode(std::string_view bytes);
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Nothing for text that is not padded standard base64 (a length that is not a multiple
// of four, a foreign character, anything after the padding).
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
