/*
 * Builds one table of settings from three layers, where a later layer replaces the whole value of
 * an earlier one: built-in defaults, the JSON file, then environment variables. Load checks each
 * value against the schema's type, and file and environment values against the bounds too; the
 * first problem throws SettingsError, so no half-filled Settings is returned. A stored value keeps
 * its text, its typed field and the name of its layer, and the getters just read those fields.
 */
#include "engine/platform/Settings.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/BoundedJson.h"
#include "engine/platform/Log.h"

extern char** environ;

namespace engine {

namespace {

const char* TypeName(SettingType t) {
    switch (t) {
        case SettingType::String:
            return "a string";
        case SettingType::Integer:
            return "a whole number";
        case SettingType::Number:
            return "a number";
        case SettingType::Boolean:
            return "true or false";
    }
    return "a value";
}

// Parses text the way an environment variable is written; no locale involved.
bool ParseText(SettingType type, const std::string& text, std::int64_t& i, double& d, bool& b) {
    // Fills the one output that fits the type and leaves the others alone. A String needs no
    // parsing, as the caller already holds the text.
    switch (type) {
        case SettingType::String:
            return true;
        case SettingType::Integer: {
            // The whole text must be used up: "12ms" stops at 'm' and is refused, as are " 12" and
            // "+12", since from_chars skips no blanks and takes no plus sign.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
            return ec == std::errc() && end == text.data() + text.size() && !text.empty();
        }
        case SettingType::Number: {
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
            return ec == std::errc() && end == text.data() + text.size() && !text.empty();
        }
        case SettingType::Boolean:
            // The words are matched exactly and in lower case; "True" is refused rather than read
            // as false.
            if (text == "1" || text == "true" || text == "yes" || text == "on") {
                b = true;
                return true;
            }
            if (text == "0" || text == "false" || text == "no" || text == "off") {
                b = false;
                return true;
            }
            return false;
    }
    return false;
}

// Empty when a number setting is within its bounds, else what was expected.
std::string OutOfRange(const SettingDef& def, const std::vector<SettingBounds>& bounds,
                       std::int64_t integer, double number) {
    if (def.type != SettingType::Integer && def.type != SettingType::Number) {
        return {};
    }
    const SettingBounds* b = nullptr;
    // The loop has no break: if a key has several bounds, the last one counts. A key without
    // bounds passes.
    for (const auto& candidate : bounds) {
        if (candidate.key == def.key) {
            b = &candidate;
        }
    }
    const double value = def.type == SettingType::Integer ? static_cast<double>(integer) : number;
    // NaN needs its own test because it compares false with both limits, and from_chars accepts
    // "nan".
    if (b && (std::isnan(value) || value < b->min || value > b->max)) {
        auto text = [&def](double d) {
            if (def.type == SettingType::Integer) {
                return std::to_string(static_cast<std::int64_t>(d));
            }
            nlohmann::json j = d;
            return j.dump();
        };
        // For an Integer with bounds 1 to 10 and the value 12 this reads "expected a whole number
        // from 1 to 10, found 12". Number values go through dump(), which writes 0.5 where
        // std::to_string would write 0.500000.
        return "expected " + std::string(TypeName(def.type)) + " from " + text(b->min) + " to " +
               text(b->max) + ", found " +
               (def.type == SettingType::Integer ? std::to_string(integer) : text(number));
    }
    return {};
}

}  // namespace

Settings::Environment Settings::ProcessEnvironment() {
    Environment env;
    for (char** e = environ; e && *e; ++e) {
        std::string entry(*e);
        // Splits at the first '=', so "A=b=c" gives A the value "b=c".
        const auto eq = entry.find('=');
        if (eq != std::string::npos) {
            env.emplace(entry.substr(0, eq), entry.substr(eq + 1));
        }
    }
    return env;
}

Settings Settings::Load(const std::vector<SettingDef>& schema,
                        const std::optional<std::string>& file, bool fileRequired,
                        const Environment& environment, const std::vector<SettingBounds>& bounds) {
    Settings s;
    for (const auto& def : schema) {
        // Without a default the key stays absent until a later layer sets it, so Has is false and
        // the getters return the caller's fallback.
        if (!def.defaultValue) {
            continue;
        }
        Value v{def.type, *def.defaultValue, 0, 0, false, def.secret, "default"};
        if (!ParseText(def.type, v.text, v.integer, v.number, v.boolean)) {
            throw SettingsError("built-in default of setting \"" + def.key + "\" is not " +
                                TypeName(def.type));
        }
        s.values_[def.key] = v;
    }

    if (file) {
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            // A false fileRequired excuses only a file that cannot be opened. One that opens but
            // does not parse throws either way.
            if (fileRequired) {
                throw SettingsError("settings file " + *file + ": cannot be read");
            }
        } else {
            std::stringstream buffer;
            buffer << in.rdbuf();
            nlohmann::json doc;
            try {
                doc = ParseJson(buffer.str());
            } catch (const JsonError& e) {
                throw SettingsError("settings file " + *file + ": " + e.what());
            }
            if (!doc.is_object()) {
                throw SettingsError("settings file " + *file + ": expected a JSON object");
            }
            for (auto it = doc.begin(); it != doc.end(); ++it) {
                const SettingDef* def = nullptr;
                for (const auto& d : schema) {
                    if (d.key == it.key()) {
                        def = &d;
                    }
                }
                // A misspelt key therefore gives a warning and leaves the default in force.
                if (!def) {
                    Log::Warning("settings file " + *file + ": unknown key \"" + it.key() +
                                 "\" ignored");
                    continue;
                }
                Value v{def->type, {}, 0, 0, false, def->secret, "file"};
                const auto& j = it.value();
                bool ok = false;
                // JSON types are taken strictly: the string "5" and the number 5.0 are both
                // refused for an Integer, while a Number accepts 5 as well as 5.5. `text` is
                // filled for every type, because GetString and Describe read it.
                switch (def->type) {
                    case SettingType::String:
                        ok = j.is_string();
                        if (ok) {
                            v.text = j.get<std::string>();
                        }
                        break;
                    case SettingType::Integer:
                        // An unsigned number past the signed range would wrap.
                        ok = j.is_number_integer() &&
                             !(j.is_number_unsigned() &&
                               j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX));
                        if (ok) {
                            v.integer = j.get<std::int64_t>();
                            v.text = std::to_string(v.integer);
                        }
                        break;
                    case SettingType::Number:
                        ok = j.is_number();
                        if (ok) {
                            v.number = j.get<double>();
                            v.text = j.dump();
                        }
                        break;
                    case SettingType::Boolean:
                        ok = j.is_boolean();
                        if (ok) {
                            v.boolean = j.get<bool>();
                            v.text = v.boolean ? "true" : "false";
                        }
                        break;
                }
                // The only whole number refused for an Integer is one above INT64_MAX, such as
                // 9223372036854775808, so the message calls it out of range; other mismatches name
                // the JSON type found.
                if (!ok) {
                    throw SettingsError("settings file " + *file + ": key \"" + it.key() +
                                        "\": expected " + TypeName(def->type) + ", found " +
                                        (def->type == SettingType::Integer && j.is_number_integer()
                                             ? "a number out of range"
                                             : std::string(j.type_name())));
                }
                if (std::string range = OutOfRange(*def, bounds, v.integer, v.number);
                    !range.empty()) {
                    throw SettingsError("settings file " + *file + ": key \"" + it.key() +
                                        "\": " + range);
                }
                s.values_[def->key] = v;
            }
        }
    }

    // Runs last, so the environment wins over the file. A variable set to nothing still counts: it
    // makes a String empty and is an error for the other types.
    for (const auto& def : schema) {
        if (def.env.empty()) {
            continue;
        }
        auto e = environment.find(def.env);
        if (e == environment.end()) {
            continue;
        }
        Value v{def.type, e->second, 0, 0, false, def.secret, "environment"};
        if (!ParseText(def.type, v.text, v.integer, v.number, v.boolean)) {
            throw SettingsError("environment variable " + def.env + ": expected " +
                                TypeName(def.type));
        }
        if (std::string range = OutOfRange(def, bounds, v.integer, v.number); !range.empty()) {
            throw SettingsError("environment variable " + def.env + " (" + def.key + "): " + range);
        }
        s.values_[def.key] = v;
    }
    return s;
}

bool Settings::Has(const std::string& key) const {
    return values_.count(key) != 0;
}

// Works for a setting of any type: a Boolean from the file gives "true" or "false", one from the
// environment its original word, such as "on".
std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.text;
}

// The fallback covers an absent key only. Asking for the integer of a setting of another type
// gives 0, the value its unused field was built with. GetNumber and GetBool follow the same rule.
std::int64_t Settings::GetInt(const std::string& key, std::int64_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.integer;
}

double Settings::GetNumber(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.number;
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.boolean;
}

std::string Settings::Source(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second.source;
}

// A secret shows as "(set)" even when its text is empty; other lines look like "width = 800
// [file]".
std::vector<std::string> Settings::Describe() const {
    std::vector<std::string> lines;
    for (const auto& [key, v] : values_) {
        lines.push_back(key + " = " + (v.secret ? std::string("(set)") : v.text) + " [" + v.source +
                        "]");
    }
    return lines;
}

}  // namespace engine
