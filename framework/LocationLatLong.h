#pragma once
// Finds out, once a run, in which city and state the device is. It asks the device
// location service for a fix and turns it into a city and state with a reverse
// geocoder; when the service is off or fails, or the lookup fails, it falls back to
// an IP-based geolocation. The last place found through the location service is
// kept in the preferences and published at once at the next start.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/WebRequest.h"
#include "framework/Variables.h"

class LocationLatLong : public engine::Component {
public:
    struct StringPair {
        std::string a;
        std::string b;
    };

    // Base addresses (scheme, host, optional port) of the three services and the
    // contact e-mail the geocoder's usage policy asks for; settings of the program.
    struct Services {
        std::string reverseGeocoder = "https://nominatim.openstreetmap.org";
        std::string publicIp = "https://www.geoplugin.net";
        std::string ipGeolocation = "http://www.geoplugin.net";
        std::string contactEmail;
    };
    static Services& ServiceSettings();

    static constexpr const char* CITY_ID = "city";
    static constexpr const char* STATE_ID = "state";
    static constexpr const char* LAT_ID = "lat";
    static constexpr const char* LON_ID = "lon";
    static constexpr int ATTEMPTS = 3;
    static constexpr int LOCATION_WAITS = 20;
    static constexpr float SAME_PLACE_KM = 3.5f;

    StringVar* city = nullptr;
    StringVar* state = nullptr;
    FloatVar* latitude = nullptr;
    FloatVar* longitude = nullptr;
    std::vector<StringPair> stateNameToCode;

    // Great-circle distance in kilometres by the spherical law of cosines.
    static float GeoDistance(float lat1, float lon1, float lat2, float lon2);
    // A state text of 2 characters or fewer, trimmed and lower-cased, looked up in
    // stateNameToCode and upper-cased; longer texts unchanged.
    std::string ConvertState(const std::string& text) const;

    // Up to 7 significant digits with a dot, whatever the locale ("12.3456").
    static std::string FormatCoordinate(float value);
    // The whole text as a number with a dot; nothing otherwise.
    static std::optional<float> ParseCoordinate(std::string_view text);
    static bool IsIpLiteral(std::string_view text);

    // A reverse geocoder answer: the first string members named "city" and "state",
    // at any depth; `object` is false when the answer is not a JSON object at all.
    struct ReverseAnswer {
        bool object = false;
        std::optional<std::string> city;
        std::optional<std::string> state;
    };
    static ReverseAnswer ParseReverseAnswer(std::string_view body);
    // The value after a "key," that starts a line of an IP geolocation CSV answer.
    static std::optional<std::string> CsvValue(std::string_view text, std::string_view key);
    static std::string PercentEncode(std::string_view text);

    engine::Routine LocationRoutine();
    engine::Routine IPGeolocation();
    // The run's lookup has ended, whichever way.
    bool lookupDone() const { return lookupDone_; }

protected:
    void Awake() override;
    void Start() override;

private:
    // Waits for a safe connection, then sends one GET and waits for its answer,
    // which is left in request_.
    engine::Routine Get(std::string url);
    bool RequestFailed() const;
    std::string FailureText() const;
    void Publish(StringVar* var, const std::string& value);
    void Publish(FloatVar* var, float value);
    void RememberPlace();
    engine::Routine Run();

    std::unique_ptr<engine::WebRequest> request_;
    bool lookupDone_ = false;
};
