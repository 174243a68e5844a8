#pragma once
// Writes a whole file so that a crash never leaves half of it: a temporary file in
// the same folder, flushed to disk, then renamed over the old one.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Returns an empty string on success, otherwise what went wrong.
std::string WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace engine
