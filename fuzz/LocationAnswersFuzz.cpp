// The answers of the location services: the reverse geocoder's JSON (first part),
// the public IP text (second) and the IP geolocation CSV (third). Reading them never
// crashes; an address that goes into the next request is an IP literal, and a
// coordinate read is a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/Log.h"
#include "framework/LocationLatLong.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    const auto parts = fuzzinput::Parts(fuzzinput::Text(data, size), 3);
    LocationLatLong location;
    location.stateNameToCode = {{"sp", "SP"}, {"rj", "RJ"}, {"mg", "MG"}};

    const auto answer = LocationLatLong::ParseReverseAnswer(parts[0]);
    if (answer.state) {
        (void)location.ConvertState(*answer.state);
    }
    if (LocationLatLong::IsIpLiteral(parts[1])) {
        (void)LocationLatLong::PercentEncode(parts[1]);
    }
    const std::string& csv = parts[2];
    for (const char* key : {"geoplugin_latitude,", "geoplugin_longitude,"}) {
        if (const auto text = LocationLatLong::CsvValue(csv, key)) {
            const auto value = LocationLatLong::ParseCoordinate(*text);
            if (value && !std::isfinite(*value)) {
                std::abort();
            }
            if (value) {
                (void)LocationLatLong::FormatCoordinate(*value);
            }
        }
    }
    if (const auto region = LocationLatLong::CsvValue(csv, "geoplugin_regionCode,")) {
        (void)location.ConvertState(*region);
    }
    (void)LocationLatLong::CsvValue(csv, "geoplugin_city,");
    return 0;
}
