/*
 * Serves named byte blocks from two process-wide stores, a map filled by Register and a list of
 * folders, both guarded by g_mutex. Load checks the name, looks in the map, then tries the folders
 * in the order they were added.
 */
#include "engine/platform/Resources.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
// The caller must hold g_mutex, here and for Folders().
std::map<std::string, std::vector<std::uint8_t>>& Registered() {
    static std::map<std::string, std::vector<std::uint8_t>> r;
    return r;
}
std::vector<std::filesystem::path>& Folders() {
    static std::vector<std::filesystem::path> f;
    return f;
}
}  // namespace

void Resources::Register(const std::string& name, std::vector<std::uint8_t> bytes) {
    std::lock_guard lock(g_mutex);
    Registered()[name] = std::move(bytes);
}

void Resources::AddSearchFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(g_mutex);
    Folders().push_back(folder);
}

void Resources::Clear() {
    std::lock_guard lock(g_mutex);
    Registered().clear();
    Folders().clear();
}

bool Resources::IsSafeName(const std::string& name) {
    if (name.empty() || name.front() == '/') {
        return false;
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '\\') {
            return false;
        }
    }
    const std::filesystem::path p(name);
    // Compared part by part, so "a..b" passes while "a/../b" is refused; otherwise a name could
    // climb out of the folder it is joined to.
    for (const auto& part : p) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> Resources::Load(const std::string& name) {
    if (!IsSafeName(name)) {
        return std::nullopt;
    }
    // Receives a copy of the list, so files are read without holding the lock.
    std::vector<std::filesystem::path> folders;
    {
        std::lock_guard lock(g_mutex);
        auto it = Registered().find(name);
        if (it != Registered().end()) {
            return it->second;
        }
        folders = Folders();
    }
    for (const auto& folder : folders) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(folder / name, ec)) {
            continue;
        }
        std::ifstream in(folder / name, std::ios::binary);
        // A file that cannot be opened is skipped in favour of the next folder.
        if (in) {
            return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
        }
    }
    return std::nullopt;
}

}  // namespace engine
