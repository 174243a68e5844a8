#pragma once
// The device's key-value preferences as the quiz engine uses them. Until the
// platform store is wired in, values live in memory for the run.
#include <functional>
#include <optional>
#include <string>

namespace Quiz {

class DevicePreferences {
  public:
    struct Backend {
        std::function<void(const std::string&, const std::string&)> setString;
        std::function<std::optional<std::string>(const std::string&)> getString;
    };

    static void SetString(const std::string& key, const std::string& value);
    static std::optional<std::string> GetString(const std::string& key);
    // Replaces where the values go; an empty backend returns to the in-memory one.
    static void SetBackend(Backend backend);
    static void ClearMemory();
};

}  // namespace Quiz
