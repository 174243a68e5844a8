/*
 * Keeps one process-wide data folder, chosen from the environment on first use unless a path was
 * set before. The path and the set of folders already reported are shared between threads under
 * one mutex.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/platform/Log.h"

namespace engine {

namespace {
std::mutex g_mutex;
std::filesystem::path g_path;
std::set<std::filesystem::path> g_reported;
}  // namespace

std::filesystem::path DataFolder::DefaultPath() {
    // A variable that is set but empty is treated as unset, otherwise the folder would become
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "nuvquiz";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "nuvquiz";
    }
    return std::filesystem::current_path() / "nuvquiz-data";
}

void DataFolder::Set(const std::filesystem::path& path) {
    std::lock_guard lock(g_mutex);
    g_path = path;
}

std::filesystem::path DataFolder::Path() {
    std::lock_guard lock(g_mutex);
    // An empty path means not chosen yet, so setting an empty path brings the default back at the
    // next call.
    if (g_path.empty()) {
        g_path = DefaultPath();
    }
    return g_path;
}

bool DataFolder::Ensure() {
    // Path() takes and releases the mutex itself; it must not be called with the lock held, as the
    // mutex is not recursive.
    const auto path = Path();
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    std::string problem;
    if (ec) {
        problem = ec.message();
    } else {
        // An existing folder may still be read-only, so a one-byte file is written, flushed to
        // make errors show, and removed.
        const auto probe = path / ".write-test";
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out || !(out << 'x') || !out.flush()) {
            problem = "not writable";
        }
        out.close();
        std::filesystem::remove(probe, ec);
    }
    if (problem.empty()) {
        return true;
    }
    std::lock_guard lock(g_mutex);
    if (g_reported.insert(path).second) {
        Log::Error("Data folder " + path.string() + " cannot be created or written (" + problem +
                   "); data is kept in memory only");
    }
    return false;
}

}  // namespace engine
