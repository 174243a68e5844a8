/*
 * Keeps one process-wide certificate file path behind a mutex and returns copies, so no reader
 * shares the string.
 */
#include "engine/platform/TlsTrust.h"

#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
std::string g_caFile;
}  // namespace

void TlsTrust::SetCAFile(const std::string& path) {
    std::lock_guard lock(g_mutex);
    g_caFile = path;
}

std::string TlsTrust::CAFile() {
    std::lock_guard lock(g_mutex);
    return g_caFile;
}

}  // namespace engine
