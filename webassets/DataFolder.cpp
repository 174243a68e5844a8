/*
 * Keeps the data folder in one string behind a mutex; reading prefers that string, then the
 * environment, then the default.
 */
#include "webassets/DataFolder.h"

#include <cstdlib>
#include <mutex>

namespace Quiz {

namespace {
std::mutex g_mutex;
std::string g_folder;
}  // namespace

std::string PersistentDataFolder() {
    std::lock_guard lock(g_mutex);
    // Setting an empty folder therefore brings the fallbacks back.
    if (!g_folder.empty()) {
        return g_folder;
    }
    if (const char* env = std::getenv("NUV_DATA_FOLDER"); env && *env) {
        return env;
    }
    return "data";
}

void SetPersistentDataFolder(std::string folder) {
    std::lock_guard lock(g_mutex);
    g_folder = std::move(folder);
}

}  // namespace Quiz
