/*
 * Finds the device's city, state and coordinates and publishes them to the wired variables. Awake
 * publishes the remembered place, then Start runs LocationRoutine, which takes a fix from the
 * location service and asks a reverse geocoder for its names. When the service or the geocoder
 * falls short, IPGeolocation looks the place up from the public IP address. Both paths send
 * requests through Get, which keeps a single request in request_, so a body must be copied out
 * before the next Get.
 */
#include "framework/LocationLatLong.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/platform/BoundedJson.h"
#include "engine/platform/LocationService.h"
#include "engine/platform/Log.h"
#include "engine/platform/PercentEncoding.h"
#include "engine/platform/Preferences.h"
#include "framework/InternetConnectivity.h"

namespace {

// The result is a view into the caller's text and must not outlive it. The casts matter because
// isspace is undefined for negative char values.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

// Lets a base address be configured with or without a final slash, since callers append paths that
// begin with one.
std::string WithoutTrailingSlash(std::string base) {
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

// The first member of that name holding a string, in document order, at any depth.
const nlohmann::ordered_json* FindString(const nlohmann::ordered_json& node,
                                         const std::string& name) {
    // Searches depth first, testing a member before going into its value:
    // {"a":{"city":"X"},"city":"Y"} yields X. A match that is not a string is passed over. The
    // pointer refers into the document, which must stay alive while it is used.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == name && value.is_string()) {
                return &value;
            }
            if (const auto* found = FindString(value, name)) {
                return found;
            }
        }
    } else if (node.is_array()) {
        for (const auto& value : node) {
            if (const auto* found = FindString(value, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace

LocationLatLong::ReverseAnswer LocationLatLong::ParseReverseAnswer(std::string_view body) {
    ReverseAnswer answer;
    const auto text = Trim(body);
    // Text that does not open with a brace, such as an HTML error page or an empty body, is
    // rejected without parsing. ordered_json is needed because the default json type sorts its
    // keys, which would change which member FindString meets first.
    const auto doc = text.starts_with("{")
                         ? engine::ParseJsonOrDiscarded<nlohmann::ordered_json>(text)
                         : nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    if (doc.is_discarded() || !doc.is_object()) {
        return answer;
    }
    // Set even when no city or state follows, so the caller can tell an unusable body from an
    // object that lacks names.
    answer.object = true;
    if (const auto* found = FindString(doc, "city")) {
        answer.city = found->get<std::string>();
    }
    if (const auto* found = FindString(doc, "state")) {
        answer.state = found->get<std::string>();
    }
    return answer;
}

// Returns the rest of the first line that starts with key. Callers include the comma in the key,
// so "geoplugin_city," on "geoplugin_city,Paris" gives "Paris". An empty value is still a value;
// nullopt means that no line matched.
std::optional<std::string> LocationLatLong::CsvValue(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    while (at <= text.size()) {
        // A last line without a newline makes find return npos, which min turns into the text's
        // size; at then moves past the size and ends the loop.
        const auto end = std::min(text.find('\n', at), text.size());
        const auto line = text.substr(at, end - at);
        if (line.starts_with(key)) {
            auto value = line.substr(key.size());
            // Lines may end in CR LF, and the split at LF leaves the CR behind.
            if (!value.empty() && value.back() == '\r') {
                value.remove_suffix(1);
            }
            return std::string(value);
        }
        at = end + 1;
    }
    return std::nullopt;
}

LocationLatLong::Services& LocationLatLong::ServiceSettings() {
    static Services services;
    return services;
}

// Great-circle distance in kilometres from coordinates in degrees, by the spherical law of
// cosines.
float LocationLatLong::GeoDistance(float lat1, float lon1, float lat2, float lon2) {
    constexpr double RADIANS = 0.017453292;
    const double a1 = lat1 * RADIANS, a2 = lat2 * RADIANS;
    const double cosine = std::sin(a1) * std::sin(a2) +
                          std::cos(a1) * std::cos(a2) * std::cos((lon1 - lon2) * RADIANS);
    // Rounding can take the same place a hair past 1, where acos has no value.
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    // Converts radians to degrees, then to nautical miles, statute miles and kilometres; one
    // degree of arc comes to about 111.19 km.
    return static_cast<float>(angle * 57.29578 * 60 * 1.1515 * 1.609344);
}

std::string LocationLatLong::ConvertState(const std::string& text) const {
    // Anything longer than two bytes is returned unchanged. Shorter text is trimmed, looked up in
    // lower case and returned in upper case, so "ny" without a table entry becomes "NY".
    if (text.size() > 2) {
        return text;
    }
    std::string key(Trim(text));
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string out = key;
    for (const auto& pair : stateNameToCode) {
        // The key is in lower case by now, so an entry matches only if its a is in lower case too.
        if (pair.a == key) {
            out = pair.b;
            break;
        }
    }
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::string LocationLatLong::FormatCoordinate(float value) {
    char text[32];
    // to_chars ignores the locale, so the decimal separator in the URL is a point everywhere.
    // Seven significant digits write 40.7128f as 40.7128.
    const auto [end, err] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
    return err == std::errc() ? std::string(text, end) : std::string("0");
}

std::optional<float> LocationLatLong::ParseCoordinate(std::string_view text) {
    text = Trim(text);
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float value = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "40.7N" stops before the N and is refused. from_chars
    // also reads "inf" and "nan", which the isfinite test turns away.
    if (text.empty() || err != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool LocationLatLong::IsIpLiteral(std::string_view text) {
    if (text.empty() || text.size() > 45) {
        return false;
    }
    const std::string s(text);
    // Sixteen bytes hold either result: inet_pton writes 4 for IPv4 and 16 for IPv6.
    unsigned char addr[16];
    return inet_pton(AF_INET, s.c_str(), addr) == 1 || inet_pton(AF_INET6, s.c_str(), addr) == 1;
}

std::string LocationLatLong::PercentEncode(std::string_view text) {
    return engine::PercentEncode(text);
}

void LocationLatLong::Awake() {
    // The remembered place is there before anyone's first frame.
    auto& prefs = engine::Preferences::Shared();
    // "N/A" and -1 stand for a place that was never stored.
    Publish(city, prefs.GetString(CITY_ID, "N/A"));
    Publish(state, prefs.GetString(STATE_ID, "N/A"));
    Publish(latitude, prefs.GetFloat(LAT_ID, -1));
    Publish(longitude, prefs.GetFloat(LON_ID, -1));
}

void LocationLatLong::Start() {
    StartRoutine(Run());
}

engine::Routine LocationLatLong::Run() {
    // LocationRoutine has many early exits; setting the flag in this wrapper covers each of them.
    co_await LocationRoutine();
    lookupDone_ = true;
}

void LocationLatLong::Publish(StringVar* var, const std::string& value) {
    if (var) {
        var->Value(value);
    }
}

void LocationLatLong::Publish(FloatVar* var, float value) {
    if (var) {
        var->Value(value);
    }
}

// url is taken by value so that the coroutine owns it across the waits. Completion does not imply
// success, so callers check RequestFailed afterwards.
engine::Routine LocationLatLong::Get(std::string url) {
    request_.reset();
    // This wait has no time limit, so a caller's attempts are not used up while the connection is
    // not Online.
    co_await engine::WaitUntil{[] { return InternetConnectivity::Safe(); }};
    request_ = engine::WebRequest::Get(std::move(url));
    request_->Send(world().mainThread());
    co_await engine::WaitUntil{[this] { return request_->isDone(); }};
}

bool LocationLatLong::RequestFailed() const {
    return !request_ || request_->result() != engine::WebRequest::Result::Success;
}

std::string LocationLatLong::FailureText() const {
    return request_ ? request_->error() : std::string("no request");
}

engine::Routine LocationLatLong::LocationRoutine() {
    auto& service = engine::LocationService::Current();
    if (!service.isEnabledByUser()) {
        co_await IPGeolocation();
        co_return;
    }
    service.Start(10, 10);
    // Allows the service at most LOCATION_WAITS waits of one second each to leave Initializing.
    int counter = LOCATION_WAITS;
    while (service.status() == engine::LocationService::Status::Initializing && counter > 0) {
        co_await engine::WaitSeconds{1};
        --counter;
    }
    // The fix is used only if the service is running with waits left over; otherwise the IP lookup
    // takes over.
    if (service.status() != engine::LocationService::Status::Running || counter == 0) {
        service.Stop();
        co_await IPGeolocation();
        co_return;
    }
    const auto fix = service.lastData();
    service.Stop();
    // An unwired variable counts as -1, the same value Awake publishes when nothing is stored.
    const float knownLat = latitude ? latitude->Value() : -1.0f;
    const float knownLon = longitude ? longitude->Value() : -1.0f;
    // Close to the known place, the published names still hold, so no request is sent and the
    // variables keep their values.
    if (GeoDistance(knownLat, knownLon, fix.latitude, fix.longitude) < SAME_PLACE_KM) {
        co_return;
    }
    // Published before the names are known, so the coordinates stand even if the geocoder gives
    // nothing; the IP lookup may then replace them.
    Publish(latitude, fix.latitude);
    Publish(longitude, fix.longitude);

    const auto& services = ServiceSettings();
    const std::string url = WithoutTrailingSlash(services.reverseGeocoder) +
                            "/reverse?format=json&email=" + PercentEncode(services.contactEmail) +
                            "&lat=" + FormatCoordinate(fix.latitude) +
                            "&lon=" + FormatCoordinate(fix.longitude) + "&zoom=18&addressdetails=1";
    std::string body;
    // An empty body counts as a failed attempt, while any other text ends the loop and is judged
    // by ParseReverseAnswer.
    for (int attempt = 0; attempt < ATTEMPTS && body.empty(); ++attempt) {
        co_await Get(url);
        if (RequestFailed()) {
            engine::Log::Error(FailureText() + " " + std::to_string(request_->responseCode()));
        } else {
            body = request_->body();
        }
    }
    request_.reset();

    const auto answer = ParseReverseAnswer(body);
    if (!answer.object) {
        engine::Log::Warning("Reverse geolocation cannot be retrieved");
        co_await IPGeolocation();
        co_return;
    }
    if (!answer.city) {
        engine::Log::Warning("City cannot be retrieved");
        co_await IPGeolocation();
        co_return;
    }
    // The city is published before the state is checked; if the state is missing, the IP lookup
    // may overwrite it.
    Publish(city, *answer.city);
    if (!answer.state) {
        engine::Log::Warning("State cannot be retrieved");
        co_await IPGeolocation();
        co_return;
    }
    Publish(state, ConvertState(*answer.state));
    RememberPlace();
}

// Saves what the variables hold now; an unwired variable leaves its stored value untouched.
void LocationLatLong::RememberPlace() {
    auto& prefs = engine::Preferences::Shared();
    if (latitude) {
        prefs.SetFloat(LAT_ID, latitude->Value());
    }
    if (longitude) {
        prefs.SetFloat(LON_ID, longitude->Value());
    }
    if (city) {
        prefs.SetString(CITY_ID, city->Value());
    }
    if (state) {
        prefs.SetString(STATE_ID, state->Value());
    }
    prefs.SaveIfDirty();
}

engine::Routine LocationLatLong::IPGeolocation() {
    const auto& services = ServiceSettings();
    std::string ip;
    for (int attempt = 0; attempt < ATTEMPTS && ip.empty(); ++attempt) {
        co_await Get(WithoutTrailingSlash(services.publicIp) + "/ip.php");
        if (RequestFailed()) {
            engine::Log::Warning(FailureText());
            // Skips the body of a failed request, leaving ip empty so that the loop tries again.
            continue;
        }
        // Only an address goes into the next request; anything else (an error
        // page, a proxy's banner) counts as no answer.
        const auto text = Trim(request_->body());
        if (IsIpLiteral(text)) {
            // The copy is needed because the next Get resets the request that the text came from.
            ip = std::string(text);
        }
    }
    if (ip.empty()) {
        request_.reset();
        engine::Log::Warning("IP cannot be retrieved");
        co_return;
    }

    std::string csv;
    for (int attempt = 0; attempt < ATTEMPTS && csv.empty(); ++attempt) {
        co_await Get(WithoutTrailingSlash(services.ipGeolocation) +
                     "/csv.gp?ip=" + PercentEncode(ip));
        if (RequestFailed()) {
            engine::Log::Warning(FailureText());
        } else {
            csv = request_->body();
        }
    }
    request_.reset();
    if (csv.empty()) {
        engine::Log::Warning("No information about the location could be retrieved");
        co_return;
    }

    // Latitude, longitude and region lines must all be present before anything is published, so an
    // answer lacking one of them leaves every variable as it was.
    const auto latText = CsvValue(csv, "geoplugin_latitude,");
    if (!latText) {
        engine::Log::Warning("No location latitude in data retreived");
        co_return;
    }
    const auto lonText = CsvValue(csv, "geoplugin_longitude,");
    if (!lonText) {
        engine::Log::Warning("No location longitude in data retreived");
        co_return;
    }
    const auto region = CsvValue(csv, "geoplugin_regionCode,");
    if (!region) {
        engine::Log::Warning("No location state in data retreived");
        co_return;
    }
    Publish(state, ConvertState(*region));
    const auto cityText = CsvValue(csv, "geoplugin_city,");
    if (!cityText) {
        engine::Log::Warning("No location city in data retreived");
        co_return;
    }
    Publish(city, *cityText);

    // Coordinates come last, after both names, and text that is not a plain finite number is
    // logged and not published.
    if (const auto lat = ParseCoordinate(*latText)) {
        Publish(latitude, *lat);
        if (const auto lon = ParseCoordinate(*lonText)) {
            Publish(longitude, *lon);
        } else {
            engine::Log::Warning("Couldn't extract longitude from data");
        }
    } else {
        engine::Log::Warning("Couldn't extract latitude from data");
    }
}
