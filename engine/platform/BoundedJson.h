#pragma once
// JSON from outside the program (server answers, content and settings files,
// preferences) is parsed through these: a text past the size limit or nested
// past the depth limit is refused with a clear message before the parser sees
// it, since the parser's values are recursive and a deep enough text would
// overflow the stack.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = std::size_t{16} << 20;
    // Well above anything the game writes or reads (DynamoDB allows 32 levels).
    int maxDepth = 64;
};

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Empty when the text is within the limits, else why not. Strings are skipped,
// so brackets inside them do not count.
std::string CheckJsonLimits(std::string_view text, const JsonLimits& limits = {});

// Parses `text`; throws JsonError for a text past the limits or not JSON.
template <class Json = nlohmann::json>
Json ParseJson(std::string_view text, const JsonLimits& limits = {}) {
    if (std::string problem = CheckJsonLimits(text, limits); !problem.empty()) {
        throw JsonError(problem);
    }
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // parse_error, and out_of_range for a number past a double ("1E400").
        throw JsonError(std::string("not valid JSON: ") + e.what());
    }
}

// As ParseJson, but a refused text gives a discarded value (is_discarded()).
template <class Json = nlohmann::json>
Json ParseJsonOrDiscarded(std::string_view text, const JsonLimits& limits = {}) {
    if (!CheckJsonLimits(text, limits).empty()) {
        return Json(Json::value_t::discarded);
    }
    return Json::parse(text, nullptr, false);
}

}  // namespace engine
