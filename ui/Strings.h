#pragma once
// The screen texts of one language, read from content/strings/<language>.json (a
// flat object of key to text). pt-BR is the default and the fallback for keys a
// language lacks; a key no file has shows as itself, with one warning.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace UI {

class Strings {
public:
    static constexpr const char* DEFAULT_LANGUAGE = "pt-BR";

    // Reads the language's file and the default's under it. An unknown or unreadable
    // language writes a warning and uses the default.
    static Strings Load(const std::string& language);
    // From JSON texts (tests); `fallback` may be empty.
    static Strings FromJson(const std::string& language, const std::string& primary,
                            const std::string& fallback, std::string* error = nullptr);

    const std::string& language() const { return language_; }
    const std::string& Get(const std::string& key) const;
    // The text with each "{name}" replaced by its value.
    std::string Format(const std::string& key,
                       const std::vector<std::pair<std::string, std::string>>& values) const;
    bool Has(const std::string& key) const { return texts_.count(key) != 0; }

private:
    static bool ReadObject(const std::string& json, std::map<std::string, std::string>& out,
                           std::string& error);
    std::string language_ = DEFAULT_LANGUAGE;
    std::map<std::string, std::string> texts_;
    mutable std::map<std::string, std::string> missing_;
};

}  // namespace UI
