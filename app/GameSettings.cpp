/*
 * Declares the game's settings, loads them and hands the values to the services. The schema gives
 * each setting its key, environment variable, type and default, and the bounds limit some of the
 * numbers by the same keys. LoadGameSettings first finds the settings file, then passes schema,
 * bounds and environment to the loader. ApplyGameSettings afterwards writes the values into
 * program-wide state, so it belongs before the services that read them are used.
 */
#include "app/GameSettings.h"

#include <cmath>

#include "engine/platform/DataFolder.h"
#include "engine/platform/TlsTrust.h"
#include "engine/ui/Label.h"
#include "framework/InternetConnectivity.h"
#include "framework/ListSupport.h"
#include "framework/LocationLatLong.h"

namespace app {

using engine::SettingType;

namespace {
constexpr double MAX_SPLASH_WAIT = 60;
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// keys are repeated as plain strings in the bounds and in the getters below, so a renamed key has
// to change there too. An entry with `std::nullopt` has no default; its reader either asks `Has`
// first or brings a fallback.
const std::vector<engine::SettingDef>& GameSettingsSchema() {
    static const std::vector<engine::SettingDef> schema = {
        {"probeAddress", "NUV_PROBE_ADDRESS", SettingType::String, false, "8.8.8.8",
         "address the connectivity monitor probes"},
        {"dataFolder", "NUV_DATA_DIR", SettingType::String, false, std::nullopt,
         "the persistent data folder"},
        {"language", "NUV_LANGUAGE", SettingType::String, false, "pt-BR", "screen language"},
        {"region", "AWS_REGION", SettingType::String, false, "us-east-1", "DynamoDB region"},
        {"endpoint", "AWS_ENDPOINT_URL_DYNAMODB", SettingType::String, false, std::nullopt,
         "a DynamoDB-compatible endpoint instead of the embedded store"},
        {"accessKeyId", "AWS_ACCESS_KEY_ID", SettingType::String, false, std::nullopt,
         "AWS access key id"},
        {"secretAccessKey", "AWS_SECRET_ACCESS_KEY", SettingType::String, true, std::nullopt,
         "AWS secret access key"},
        {"sessionToken", "AWS_SESSION_TOKEN", SettingType::String, true, std::nullopt,
         "AWS temporary-credential session token"},
        {"storePath", "NUV_STORE_FILE", SettingType::String, false, std::nullopt,
         "the embedded table store file (default tables.db in the data folder)"},
        {"caFile", "NUV_CA_FILE", SettingType::String, false, std::nullopt,
         "certificate authorities trusted for HTTPS instead of the system store"},
        {"geocoderAddress", "NUV_GEOCODER_ADDRESS", SettingType::String, false,
         "https://nominatim.openstreetmap.org", "reverse geocoder base address"},
        {"publicIpAddress", "NUV_PUBLIC_IP_ADDRESS", SettingType::String, false,
         "https://www.geoplugin.net", "public IP service base address"},
        {"ipGeolocationAddress", "NUV_IP_GEOLOCATION_ADDRESS", SettingType::String, false,
         "http://www.geoplugin.net", "IP geolocation service base address"},
        {"pictureBaseAddress", "NUV_PICTURE_BASE_URL", SettingType::String, false,
         "https://s3.amazonaws.com/nuv-data/",
         "base address of the question pictures (path-style bucket address ending with /)"},
        {"geocoderEmail", "NUV_GEOCODER_EMAIL", SettingType::String, false, std::nullopt,
         "contact e-mail sent to the reverse geocoder"},
        {"shuffleSeed", "NUV_SHUFFLE_SEED", SettingType::Integer, false, std::nullopt,
         "a fixed seed for the question order (repeatable automated runs)"},
        {"splashWait", "NUV_SPLASH_WAIT", SettingType::Number, false, "2",
         "seconds the splash shows before the game loads (automated runs use 0)"},
        {"outboxLimit", "NUV_OUTBOX_LIMIT", SettingType::Integer, false, "5000",
         "most records kept unsent in the outbox; past it the oldest time records go"},
        {"textScale", "NUV_TEXT_SCALE", SettingType::Number, false, "1.0",
         "size of every screen text, from 1.0 to 1.5"},
        {"rankingOpenCompany", "NUV_RANKING_OPEN_COMPANY", SettingType::String, false, "818",
         "company whose players only its own players and those without a company see"},
        {"rankingDefaultPosition", "NUV_RANKING_DEFAULT_POSITION", SettingType::String, false,
         "Dev", "job position a player without one is ranked with"},
        {"rankingSnapshotMaxAge", "NUV_RANKING_SNAPSHOT_MAX_AGE", SettingType::Integer, false,
         "86400",
         "seconds a ranking snapshot (nuvadmin rank) is used for; 0 reads the player table"},
    };
    return schema;
}

double SplashWait(const engine::Settings& settings) {
    // The fallback repeats the schema's default of "2", so the two should be changed together.
    return settings.GetNumber("splashWait", DEFAULT_SPLASH_WAIT);
}

// The text scale takes its limits from the label class, so the two cannot drift apart. A splash
// wait of 0 has to stay in range for automated runs. The longest snapshot age is 366 days: 366 *
// 86,400 = 31,622,400 seconds. The largest seed is 2^53 - 1, up to which a double holds every
// whole number exactly.
const std::vector<engine::SettingBounds>& GameSettingsBounds() {
    // Numbers the game cannot use are settings errors naming the file or variable.
    static const std::vector<engine::SettingBounds> bounds = {
        {"textScale", engine::ui::Label::MIN_TEXT_SCALE, engine::ui::Label::MAX_TEXT_SCALE},
        {"splashWait", 0, MAX_SPLASH_WAIT},
        {"outboxLimit", 1, 10'000'000},
        {"rankingSnapshotMaxAge", 0, 31'622'400},
        {"shuffleSeed", 0, 9'007'199'254'740'991.0},
    };
    return bounds;
}

// A data folder of /games/nuv/data gives /games/nuv/nuvquiz.json.
std::filesystem::path DefaultSettingsFile(const std::filesystem::path& dataFolder) {
    return dataFolder.parent_path() / "nuvquiz.json";
}

// The data folder has to be known before the settings are read, because the default file lies
// beside it. Only the environment can therefore move that file; a `dataFolder` value inside it
// comes too late to change where it is looked for.
GameSettingsResult LoadGameSettings(const std::optional<std::string>& configFile,
                                    const engine::Settings::Environment& environment) {
    std::filesystem::path dataFolder = engine::DataFolder::DefaultPath();
    // An empty variable counts as unset and keeps the default path.
    if (auto it = environment.find("NUV_DATA_DIR");
        it != environment.end() && !it->second.empty()) {
        dataFolder = it->second;
    }
    const std::filesystem::path file =
        configFile ? std::filesystem::path(*configFile) : DefaultSettingsFile(dataFolder);
    // `has_value()` tells the loader whether the file was asked for by name, which is what makes
    // it required.
    auto settings =
        engine::Settings::Load(GameSettingsSchema(), file.string(), configFile.has_value(),
                               environment, GameSettingsBounds());
    return {std::move(settings), file};
}

void ApplyGameSettings(const engine::Settings& settings) {
    if (settings.Has("dataFolder")) {
        engine::DataFolder::Set(settings.GetString("dataFolder"));
    }
    // The present value serves as the fallback, so a missing setting leaves the probe address as
    // it was. The service addresses below work the same way.
    InternetConnectivity::IP = settings.GetString("probeAddress", InternetConnectivity::IP);
    if (settings.Has("caFile")) {
        engine::TlsTrust::SetCAFile(settings.GetString("caFile"));
    }
    // Taken by reference, so the assignments change the shared service settings themselves and not
    // a copy.
    auto& services = LocationLatLong::ServiceSettings();
    services.reverseGeocoder = settings.GetString("geocoderAddress", services.reverseGeocoder);
    services.publicIp = settings.GetString("publicIpAddress", services.publicIp);
    services.ipGeolocation = settings.GetString("ipGeolocationAddress", services.ipGeolocation);
    services.contactEmail = settings.GetString("geocoderEmail", services.contactEmail);
    if (settings.Has("shuffleSeed")) {
        // The bounds start at 0, so a seed that passed them cannot wrap to a huge number in this
        // cast. Without the setting the generator is not seeded here.
        ListSupport::Seed(static_cast<std::uint64_t>(settings.GetInt("shuffleSeed")));
    }
    // Set on every call: without a value the scale goes back to 1.0 instead of keeping an earlier
    // one.
    engine::ui::Label::SetTextScale(static_cast<float>(settings.GetNumber("textScale", 1.0)));
}

}  // namespace app
