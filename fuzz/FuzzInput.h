#pragma once
// Small helpers the fuzz targets share: the input as text, cut into parts at
// separator lines, and written to a scratch file for readers that take a path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzzinput {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The parts between lines that are exactly "----", at most `limit` of them (the last
// part keeps any further separators), so one corpus file can hold several inputs.
inline std::vector<std::string> Parts(std::string_view text, std::size_t limit) {
    static constexpr std::string_view SEPARATOR = "\n----\n";
    std::vector<std::string> parts;
    while (parts.size() + 1 < limit) {
        const auto at = text.find(SEPARATOR);
        if (at == std::string_view::npos) {
            break;
        }
        parts.emplace_back(text.substr(0, at));
        text.remove_prefix(at + SEPARATOR.size());
    }
    parts.emplace_back(text);
    parts.resize(limit);
    return parts;
}

// A file of this process in the temporary folder holding the input; removed when the
// object goes.
class ScratchFile {
public:
    explicit ScratchFile(std::string_view bytes, const std::string& name = "input") {
        folder_ =
            std::filesystem::temp_directory_path() / ("nuv-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        path_ = folder_ / name;
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string string() const { return path_.string(); }

private:
    std::filesystem::path folder_;
    std::filesystem::path path_;
};

}  // namespace fuzzinput
