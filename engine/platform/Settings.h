#pragma once
// Settings: a JSON file, then environment variables on top. The program declares
// what it reads as a schema; a file value of the wrong type, or one that is not
// JSON at all, stops the program before it starts anything.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

enum class SettingType { String, Integer, Number, Boolean };

struct SettingDef {
    std::string key;  // name in the settings file
    std::string env;  // environment variable, may be empty
    SettingType type = SettingType::String;
    bool secret = false;
    std::optional<std::string> defaultValue;  // as text, parsed like an environment value
    std::string help;
};

// Inclusive bounds of a whole number or number setting.
struct SettingBounds {
    std::string key;
    double min;
    double max;
};

class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    using Environment = std::map<std::string, std::string>;

    // Reads the file (when given and present; a missing file that was asked for by
    // name is an error, a missing default file is not) and then the environment.
    static Settings Load(const std::vector<SettingDef>& schema,
                         const std::optional<std::string>& file, bool fileRequired,
                         const Environment& environment,
                         const std::vector<SettingBounds>& bounds = {});
    static Environment ProcessEnvironment();

    bool Has(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0) const;
    double GetNumber(const std::string& key, double fallback = 0) const;
    bool GetBool(const std::string& key, bool fallback = false) const;
    // Where a value came from: "default", "file" or "environment".
    std::string Source(const std::string& key) const;
    // One line per setting that has a value; secrets show as "(set)".
    std::vector<std::string> Describe() const;

private:
    struct Value {
        SettingType type;
        std::string text;
        std::int64_t integer = 0;
        double number = 0;
        bool boolean = false;
        bool secret = false;
        std::string source;
    };
    std::map<std::string, Value> values_;
};

}  // namespace engine
