#pragma once
// Resources built into the program, by name. Registered bytes come first; then
// the content folders added at start-up, which hold files named after the resource.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    static void Register(const std::string& name, std::vector<std::uint8_t> bytes);
    static void AddSearchFolder(const std::filesystem::path& folder);
    static void Clear();
    // The bytes of the resource; nothing when it is absent or the name is not a
    // plain relative name (no "..", no absolute paths, no backslashes or controls).
    static std::optional<std::vector<std::uint8_t>> Load(const std::string& name);
    static bool IsSafeName(const std::string& name);
};

}  // namespace engine
