/*
 * Keeps string preferences behind a replaceable backend, with one mutex guarding both backend and
 * map. Each direction falls back to the map separately when its backend function is empty.
 */
#include "quiz/DevicePreferences.h"

#include <map>
#include <mutex>

namespace Quiz {

namespace {
std::mutex g_mutex;
std::map<std::string, std::string> g_memory;
DevicePreferences::Backend g_backend;
}  // namespace

void DevicePreferences::SetString(const std::string& key, const std::string& value) {
    std::unique_lock lock(g_mutex);
    if (g_backend.setString) {
        // The function is copied and called unlocked, so a backend that calls back into this class
        // cannot deadlock on the non-recursive mutex.
        auto set = g_backend.setString;
        lock.unlock();
        set(key, value);
        return;
    }
    g_memory[key] = value;
}

std::optional<std::string> DevicePreferences::GetString(const std::string& key) {
    std::unique_lock lock(g_mutex);
    if (g_backend.getString) {
        auto get = g_backend.getString;
        lock.unlock();
        return get(key);
    }
    auto it = g_memory.find(key);
    if (it == g_memory.end()) {
        return std::nullopt;
    }
    return it->second;
}

void DevicePreferences::SetBackend(Backend backend) {
    std::lock_guard lock(g_mutex);
    g_backend = std::move(backend);
}

void DevicePreferences::ClearMemory() {
    std::lock_guard lock(g_mutex);
    g_memory.clear();
}

}  // namespace Quiz
