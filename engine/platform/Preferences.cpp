/*
 * Keeps typed values in a map in memory and mirrors them to one JSON file. The constructor reads
 * the file once through Load; after that getters and setters touch the map alone, and the setters
 * raise `dirty_` until Save succeeds. On disk an entry is a pair of tag and value, such as
 * "volume": ["f", 0.5]; Save picks the tag from the stored type and Load accepts the same four
 * tags, i, f, s and x. Nothing here locks, so threads that share an instance must take turns.
 */
#include "engine/platform/Preferences.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/BoundedJson.h"
#include "engine/platform/HexDigits.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// A local static is built on first use, so Shared works even while other globals are still being
// set up.
std::unique_ptr<Preferences>& SharedSlot() {
    static std::unique_ptr<Preferences> shared;
    return shared;
}

// Two digits make one byte: "4A" gives 4 << 4 | 10 = 74. On false, `out` may hold the bytes
// decoded so far.
bool FromHex(const std::string& hex, std::string& out) {
    if (hex.size() % 2) {
        return false;
    }
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = HexDigitValue(hex[i]), lo = HexDigitValue(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        out.push_back(static_cast<char>(hi << 4 | lo));
    }
    return true;
}

// A whole number the int32 entry can hold as it is, not wrapped.
bool FitsInt32(const nlohmann::json& v) {
    // Unsigned values are tested first: one above INT64_MAX would wrap in the signed read below
    // and could pass as small. 3000000000 is refused here.
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX);
    }
    if (!v.is_number_integer()) {
        return false;
    }
    const auto n = v.get<std::int64_t>();
    return n >= INT32_MIN && n <= INT32_MAX;
}

// A number a float holds as a finite value (a float entry that became infinite
// would be written as null, and the next read would refuse the whole file).
bool FitsFloat(const nlohmann::json& v) {
    if (!v.is_number()) {
        return false;
    }
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX);
}

// dump() throws type_error on text that is not UTF-8, so this test agrees with what Save can
// write.
bool IsValidUtf8(const std::string& s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}
}  // namespace

Preferences& Preferences::Shared() {
    auto& slot = SharedSlot();
    if (!slot) {
        slot = std::make_unique<Preferences>();
    }
    return *slot;
}

// Destroys the previous instance without saving it, and references to it from Shared() dangle.
// Passing null makes the next Shared() build a memory-only store.
void Preferences::SetShared(std::unique_ptr<Preferences> preferences) {
    SharedSlot() = std::move(preferences);
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    if (!file_.empty()) {
        Load();
    }
}

void Preferences::Load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) {
        return;  // first run
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        const auto doc = ParseJson(buffer.str());
        if (!doc.is_object()) {
            throw std::runtime_error("not an object");
        }
        // Entries collect in a local map, so one bad entry rejects the file as a whole and never
        // leaves half of it loaded.
        std::map<std::string, Entry> loaded;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const auto& v = it.value();
            if (!v.is_array() || v.size() != 2 || !v[0].is_string()) {
                throw std::runtime_error("entry \"" + it.key() + "\" is malformed");
            }
            const auto tag = v[0].get<std::string>();
            if (tag == "i" && FitsInt32(v[1])) {
                loaded[it.key()] = v[1].get<std::int32_t>();
            } else if (tag == "f" && FitsFloat(v[1])) {
                loaded[it.key()] = v[1].get<float>();
            } else if (tag == "s" && v[1].is_string()) {
                loaded[it.key()] = v[1].get<std::string>();
            } else if (tag == "x" && v[1].is_string()) {
                std::string raw;
                if (!FromHex(v[1].get<std::string>(), raw)) {
                    throw std::runtime_error("entry \"" + it.key() + "\" is malformed");
                }
                loaded[it.key()] = raw;
            } else {
                throw std::runtime_error("entry \"" + it.key() + "\" is malformed");
            }
        }
        entries_ = std::move(loaded);
    } catch (const std::exception& e) {
        Log::Warning("Preferences file " + file_.string() + " is unreadable (" + e.what() +
                     "); starting with empty preferences");
        entries_.clear();
        // Marks the store as changed so that SaveIfDirty replaces the bad file even if no value is
        // set.
        dirty_ = true;
    }
}

// The stored type must match: a key written by SetInt yields the fallback in GetFloat and
// GetString, with no conversion.
std::int32_t Preferences::GetInt(const std::string& key, std::int32_t fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return fallback;
    }
    if (auto* v = std::get_if<std::int32_t>(&it->second)) {
        return *v;
    }
    return fallback;
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return fallback;
    }
    if (auto* v = std::get_if<float>(&it->second)) {
        return *v;
    }
    return fallback;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        return fallback;
    }
    if (auto* v = std::get_if<std::string>(&it->second)) {
        return *v;
    }
    return fallback;
}

void Preferences::SetInt(const std::string& key, std::int32_t value) {
    entries_[key] = value;
    dirty_ = true;
}
void Preferences::SetFloat(const std::string& key, float value) {
    entries_[key] = value;
    dirty_ = true;
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    entries_[key] = value;
    dirty_ = true;
}
bool Preferences::HasKey(const std::string& key) const {
    return entries_.count(key) != 0;
}
void Preferences::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing and so causes no save.
    if (entries_.erase(key)) {
        dirty_ = true;
    }
}
void Preferences::DeleteAll() {
    entries_.clear();
    dirty_ = true;
}

bool Preferences::Save() {
    // A memory-only store has nothing to write, but drops `dirty_` as a real save does.
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, entry] : entries_) {
        if (!IsValidUtf8(key)) {
            continue;  // keys are ours and ASCII; never let one break the file
        }
        if (auto* i = std::get_if<std::int32_t>(&entry)) {
            // The braces build a JSON array, as in ["i", 7], which is the shape Load checks.
            doc[key] = {"i", *i};
        } else if (auto* f = std::get_if<float>(&entry)) {
            if (!std::isfinite(*f)) {
                continue;  // JSON has no infinity or NaN: left out, not written as null
            }
            doc[key] = {"f", *f};
        } else {
            const auto& s = std::get<std::string>(entry);
            // Text that is not UTF-8 is kept byte for byte in hex.
            doc[key] =
                IsValidUtf8(s) ? nlohmann::json{"s", s} : nlohmann::json{"x", engine::ToHex(s)};
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    const std::string problem = WriteFileAtomically(file_, doc.dump(1));
    if (!problem.empty()) {
        // One error line until a save succeeds again, so repeated attempts do not fill the log.
        // `dirty_` stays as it was, so a changed store is tried again by SaveIfDirty.
        if (!reportedFailure_) {
            reportedFailure_ = true;
            Log::Error("Preferences cannot be saved to " + file_.string() + " (" + problem +
                       "); they are kept in memory");
        }
        return false;
    }
    reportedFailure_ = false;
    dirty_ = false;
    return true;
}

}  // namespace engine
