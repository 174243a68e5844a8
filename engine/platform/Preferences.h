#pragma once
// Key-value preferences for int, float and text, kept in one file of the data
// folder. Set* change memory only; Save writes the whole file atomically. A corrupt
// file gives a warning and an empty store; the next save writes a good one.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

class Preferences {
public:
    // Empty path: memory only.
    explicit Preferences(std::filesystem::path file = {});

    // The instance game components use; memory-only until the program sets one.
    static Preferences& Shared();
    static void SetShared(std::unique_ptr<Preferences> preferences);

    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    bool dirty() const { return dirty_; }
    // Writes the file; false (with one error line per failing folder) when it cannot.
    bool Save();
    bool SaveIfDirty() { return !dirty_ || Save(); }
    const std::filesystem::path& file() const { return file_; }

    static constexpr const char* FILE_NAME = "preferences.json";

private:
    void Load();

    using Entry = std::variant<std::int32_t, float, std::string>;
    std::filesystem::path file_;
    std::map<std::string, Entry> entries_;
    bool dirty_ = false;
    bool reportedFailure_ = false;
};

}  // namespace engine
