/*
 * Holds the on-screen texts of one language, with the default language's texts laid under them.
 * Load chooses and reads the files, FromJson merges the two sets of keys, and Get and Format look
 * texts up in the result. Keys that were not found are kept in missing_, which Get fills although
 * it is const.
 */
#include "ui/Strings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/BoundedJson.h"
#include "engine/platform/Log.h"
#include "engine/render/Image.h"

namespace UI {

namespace {

// Language tags are letters and dashes ("pt-BR", "en"): nothing else reaches a path.
bool IsLanguageTag(const std::string& tag) {
    if (tag.empty() || tag.size() > 16) {
        return false;
    }
    for (char c : tag) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && c != '-') {
            return false;
        }
    }
    return true;
}

bool ReadFile(const std::string& language, std::string& out) {
    const std::string path = engine::render::FindContentFile("strings/" + language + ".json");
    if (path.empty()) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace

// Entries are added as they are read, so on failure out may hold those before the bad one.
// FromJson clears or drops the map in that case.
bool Strings::ReadObject(const std::string& json, std::map<std::string, std::string>& out,
                         std::string& error) {
    const auto doc = engine::ParseJsonOrDiscarded(json);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) {
            error = "\"" + key + "\" is not a text";
            return false;
        }
        out[key] = value.get<std::string>();
    }
    return true;
}

Strings Strings::FromJson(const std::string& language, const std::string& primary,
                          const std::string& fallback, std::string* error) {
    Strings s;
    s.language_ = language;
    std::string why;
    // An unreadable fallback doesn't stop the primary from loading. If both fail, the error holds
    // the primary's reason.
    if (!fallback.empty() && !ReadObject(fallback, s.texts_, why)) {
        if (error) {
            *error = why;
        }
        s.texts_.clear();
    }
    std::map<std::string, std::string> own;
    if (!ReadObject(primary, own, why)) {
        if (error) {
            *error = why;
        }
        return s;
    }
    // The language's own text replaces the fallback's under the same key; keys only the fallback
    // has stay.
    for (auto& [k, v] : own) {
        s.texts_[k] = std::move(v);
    }
    return s;
}

Strings Strings::Load(const std::string& language) {
    std::string base;
    if (!ReadFile(DEFAULT_LANGUAGE, base)) {
        engine::Log::Warning(std::string("Screen texts not found: strings/") + DEFAULT_LANGUAGE +
                             ".json");
        // An empty object still parses, so a missing file isn't reported a second time as
        // unreadable.
        base = "{}";
    }
    std::string lang = language.empty() ? DEFAULT_LANGUAGE : language;
    std::string own;
    if (lang == DEFAULT_LANGUAGE) {
        own = base;
        // The default is now the primary text, and an empty fallback saves parsing it twice.
        base.clear();
    } else if (!IsLanguageTag(lang) || !ReadFile(lang, own)) {
        engine::Log::Warning("No screen texts for language \"" + lang + "\"; using " +
                             DEFAULT_LANGUAGE);
        lang = DEFAULT_LANGUAGE;
        own = base;
        base.clear();
    }
    std::string error;
    Strings s = FromJson(lang, own, base, &error);
    if (!error.empty()) {
        engine::Log::Warning("Screen texts of " + lang + " unreadable: " + error);
    }
    return s;
}

// The reference stays good while missing_ grows, because a std::map doesn't move its entries on
// insertion.
const std::string& Strings::Get(const std::string& key) const {
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        return it->second;
    }
    auto miss = missing_.find(key);
    if (miss == missing_.end()) {
        engine::Log::Warning("Screen text missing: " + key);
        miss = missing_.emplace(key, key).first;
    }
    return miss->second;
}

std::string Strings::Format(const std::string& key,
                            const std::vector<std::pair<std::string, std::string>>& values) const {
    std::string out = Get(key);
    for (const auto& [name, value] : values) {
        const std::string token = "{" + name + "}";
        // The search goes on after the inserted value; otherwise a value that contains its own
        // token would be replaced without end. Tokens inside a value can still be filled by a
        // later pair.
        for (std::size_t at = out.find(token); at != std::string::npos;
             at = out.find(token, at + value.size())) {
            out.replace(at, token.size(), value);
        }
    }
    return out;
}

}  // namespace UI
