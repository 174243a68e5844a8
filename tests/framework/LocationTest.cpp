// The device location: the IP lookup, reverse geocoding, the remembered place, failing services.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <mutex>

#include "engine/platform/LocationService.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "framework/LocationLatLong.h"
#include "tests/support/DownloadTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using nuvtest::LocalHttpServer;
using Status = engine::LocationService::Status;

// A location service whose outcome the test chooses. Start goes straight to `afterStart`, and
// nothing but Stop changes the status after that, so Initializing stands for a service that never
// gets ready.
struct FakeLocation : engine::LocationService {
    bool enabled = true;
    Status afterStart = Status::Running;
    Status current = Status::Stopped;
    Fix fix{};
    int starts = 0;
    bool isEnabledByUser() const override { return enabled; }
    void Start(float, float) override {
        ++starts;
        current = afterStart;
    }
    void Stop() override { current = Status::Stopped; }
    Status status() const override { return current; }
    Fix lastData() const override { return fix; }
};

// Wraps a body into a complete 200 answer, status line and headers included, ready to be queued
// with Answer.
std::string Json(std::string_view body) {
    return LocalHttpServer::Response(200, "OK", body, "application/json");
}
std::string Text(std::string_view body) {
    return LocalHttpServer::Response(200, "OK", body, "text/plain");
}

// The display name contains an escaped "city" entry with the value Fake. A plain text search would
// pick that one up; reading the answer as JSON finds the real city inside "address".
const std::string SAO_PAULO =
    R"({"place_id":1,"display_name":"x \"city\":\"Fake\"","address":{"road":"Av. Paulista",)"
    R"("city":"São Paulo","state":"São Paulo","country":"Brasil"}})";
// One "name,value" pair per line. The region code is in lower case so that the tests can see it
// looked up and turned into upper case.
const std::string CSV =
    "geoplugin_request,203.0.113.7\ngeoplugin_city,Campinas\ngeoplugin_region,Sao Paulo\n"
    "geoplugin_regionCode,sp\ngeoplugin_latitude,-22.9099\ngeoplugin_longitude,-47.0626\n";

// Fixture with a fake device service, fresh preferences and all three web services pointed at the
// local server. Tests change the answers or the fake and then call Make and Settle.
class LocationTest : public nuvtest::NetworkWorldTest {
protected:
    void SetUp() override {
        NetworkWorldTest::SetUp();
        // Fresh preferences for each test; otherwise a place remembered by one test would be
        // published at the start of the next.
        engine::Preferences::SetShared(std::make_unique<engine::Preferences>());
        auto fake = std::make_unique<FakeLocation>();
        // Ownership goes to the service holder two lines down. This plain pointer stays usable
        // until another SetCurrent replaces the fake.
        location = fake.get();
        engine::LocationService::SetCurrent(std::move(fake));
        saved = LocationLatLong::ServiceSettings();
        auto& s = LocationLatLong::ServiceSettings();
        // The geocoder base ends in a slash and the other two do not. The requests have to come
        // out as /reverse, /ip.php and /csv.gp all the same.
        s.reverseGeocoder = server.base() + "/";
        s.publicIp = server.base();
        s.ipGeolocation = server.base();
        // The plus sign is there on purpose: left raw in a query it would be read as a blank, so
        // it has to be sent as %2B.
        s.contactEmail = "quiz+ops@example.com";
        // These answers make every lookup succeed. A test replaces just the ones it wants to go
        // wrong, before it calls Make.
        Answer("/ip.php", {Text("203.0.113.7\n")});
        Answer("/csv.gp", {Text(CSV)});
        Answer("/reverse", {Json(SAO_PAULO)});
    }
    void TearDown() override {
        // The settings, the service and the preferences are shared by the whole process, so they
        // are put back before the base fixture takes down the rest.
        LocationLatLong::ServiceSettings() = saved;
        engine::LocationService::SetCurrent(nullptr);
        engine::Preferences::SetShared(nullptr);
        NetworkWorldTest::TearDown();
    }

    // Answers for a path, one per request; the last one repeats.
    void Answer(const std::string& path, std::vector<std::string> replies) {
        // Handle reads the same map while the server is answering, so both sides take this lock.
        std::lock_guard lock(mutex);
        answers[path] = std::deque<std::string>(replies.begin(), replies.end());
    }

    void Handle(const LocalHttpServer::Request& request, LocalHttpServer::Reply& reply) {
        // The answers are stored by path, so the query is cut off. Without a '?' find returns npos
        // and substr keeps the whole target.
        const std::string path = request.target.substr(0, request.target.find('?'));
        std::string out;
        {
            // The block ends before the reply is sent, so the lock is not held during the network
            // write and a test can change the answers meanwhile.
            std::lock_guard lock(mutex);
            // An unknown path gets an empty queue here, which leads to the 404 below.
            auto& queue = answers[path];
            if (queue.empty()) {
                out = LocalHttpServer::Response(404, "Not Found", "");
            } else {
                out = queue.front();
                // The last answer is left in the queue. With {500, 503, good} the third request
                // and all later ones get the good one.
                if (queue.size() > 1) {
                    queue.pop_front();
                }
            }
        }
        reply.Send(out);
    }

    // Wired while inactive, then activated, as the composition does.
    LocationLatLong& Make() {
        auto& object = world.CreateObject("Location");
        // Activation publishes the remembered place at once, before any frame. The four variables
        // have to be wired by then, or that first publication would have nowhere to go.
        object.SetActive(false);
        auto& c = object.AddComponent<LocationLatLong>();
        c.city = &city;
        c.state = &state;
        c.latitude = &latitude;
        c.longitude = &longitude;
        object.SetActive(true);
        return c;
    }

    // Runs until the component's lookup has ended.
    void Settle() {
        // The object is found by its name, so tests that loop destroy it and run a frame before
        // they make the next one. A failed ASSERT in here leaves Settle, not the test that called
        // it.
        auto* object = world.FindObject("Location");
        ASSERT_NE(object, nullptr);
        auto* c = object->GetComponent<LocationLatLong>();
        ASSERT_TRUE(RunUntil([&] { return c->lookupDone(); }));
    }

    // Counts by path and ignores the query, unlike server.Hits, which is given the full target in
    // this file. The server's list grows through the whole test, so loops compare with an earlier
    // count.
    int Requests(const std::string& path) const {
        int n = 0;
        for (const auto& t : server.Targets()) {
            n += t.substr(0, t.find('?')) == path;
        }
        return n;
    }

    // The lock and the answers are declared before the server because its handler uses them.
    // Members are destroyed in reverse order, so the server goes first.
    std::mutex mutex;
    std::map<std::string, std::deque<std::string>> answers;
    LocalHttpServer server{[this](const auto& rq, auto& rp) { Handle(rq, rp); }};
    FakeLocation* location = nullptr;
    LocationLatLong::Services saved;
    engine::LogCapture log;
    StringVar city, state;
    FloatVar latitude, longitude;
};

TEST_F(LocationTest, WithoutALocationServiceTheIpLookupPublishesAndNothingIsStored) {
    // The fake is replaced here, so `location` must not be used in the rest of this test.
    engine::LocationService::SetCurrent(nullptr);  // the desktop's: none
    std::vector<std::string> cities;
    // Added before Make, so the placeholder is seen too. The city starts out empty, which makes
    // "N/A" a change of its own.
    city.ValueChange += Delegate<std::string>([&](const std::string& c) { cities.push_back(c); });
    auto& c = Make();
    // The code "sp" from the answer is found in this table and its entry "spx" is published in
    // upper case as "SPX".
    c.stateNameToCode = {{"rj", "rio"}, {"sp", "spx"}};
    world.Frame();
    EXPECT_EQ(city.Value(), "N/A");
    EXPECT_EQ(state.Value(), "N/A");
    EXPECT_FLOAT_EQ(latitude.Value(), -1);
    Settle();
    EXPECT_EQ(cities, (std::vector<std::string>{"N/A", "Campinas"}));
    EXPECT_EQ(state.Value(), "SPX");
    EXPECT_FLOAT_EQ(latitude.Value(), -22.9099f);
    EXPECT_FLOAT_EQ(longitude.Value(), -47.0626f);
    // The order matters: the first answer supplies the public IP for the second request, with its
    // line break removed.
    EXPECT_EQ(server.Targets(), (std::vector<std::string>{"/ip.php", "/csv.gp?ip=203.0.113.7"}));
    // A place found through the IP is published but not stored. Just a place that comes from a
    // device fix is remembered, as a later test checks.
    EXPECT_FALSE(engine::Preferences::Shared().HasKey("city"));
    EXPECT_FALSE(engine::Preferences::Shared().HasKey("lat"));
}

TEST_F(LocationTest, WithNoNetworkItWaitsThenGoesOn) {
    // With the device service off, the lookup goes by IP, and that has to wait for the connection.
    location->enabled = false;
    reachable = false;
    Make();
    world.RunFrames(300);
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_EQ(city.Value(), "N/A");
    reachable = true;
    Settle();
    EXPECT_EQ(city.Value(), "Campinas");
}

TEST_F(LocationTest, FixIsReverseGeocodedPublishedAndRemembered) {
    // Both coordinates appear in the request below with exactly these digits, -23.55052 and
    // -46.63331.
    location->fix = {-23.55052f, -46.63331f};
    Make();
    Settle();
    // A single request means that the IP lookup is skipped once the geocoder has given a usable
    // answer.
    ASSERT_EQ(server.Targets().size(), 1u);
    EXPECT_EQ(server.Targets()[0],
              "/reverse?format=json&email=quiz%2Bops%40example.com&lat=-23.55052&lon=-46.63331"
              "&zoom=18&addressdetails=1");
    EXPECT_EQ(city.Value(), "São Paulo");
    EXPECT_EQ(state.Value(), "São Paulo");
    EXPECT_FLOAT_EQ(latitude.Value(), -23.55052f);
    auto& prefs = engine::Preferences::Shared();
    EXPECT_EQ(prefs.GetString("city"), "São Paulo");
    EXPECT_EQ(prefs.GetString("state"), "São Paulo");
    EXPECT_FLOAT_EQ(prefs.GetFloat("lat"), -23.55052f);
    EXPECT_FLOAT_EQ(prefs.GetFloat("lon"), -46.63331f);
    // The service is stopped after the fix has been read, so the device does not go on measuring.
    EXPECT_EQ(location->current, Status::Stopped);
}

TEST_F(LocationTest, TheRememberedPlaceIsPublishedWhenCreated) {
    auto& prefs = engine::Preferences::Shared();
    prefs.SetString("city", "Santos");
    prefs.SetString("state", "SP");
    prefs.SetFloat("lat", -23.9608f);
    prefs.SetFloat("lon", -46.3336f);
    // With the service off, the lookup that follows goes by IP, and its result replaces the
    // remembered city at the end of the test.
    location->enabled = false;
    Make();  // no frame yet
    EXPECT_EQ(city.Value(), "Santos");
    EXPECT_EQ(state.Value(), "SP");
    EXPECT_FLOAT_EQ(latitude.Value(), -23.9608f);
    EXPECT_FLOAT_EQ(longitude.Value(), -46.3336f);
    Settle();
    EXPECT_EQ(city.Value(), "Campinas");
}

TEST_F(LocationTest, AFixNearTheRememberedPlaceKeepsItWithoutALookup) {
    auto& prefs = engine::Preferences::Shared();
    prefs.SetString("city", "Santos");
    prefs.SetString("state", "SP");
    prefs.SetFloat("lat", -23.9608f);
    prefs.SetFloat("lon", -46.3336f);
    // One degree of latitude is about 111 km, so 0.018 degrees are about 2 km.
    location->fix = {-23.9608f + 0.018f, -46.3336f};  // about 2 km north
    Make();
    Settle();
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_EQ(city.Value(), "Santos");
    // The stored latitude is published, not the new one of about -23.9428. City and coordinates
    // thus go on describing the same remembered place.
    EXPECT_FLOAT_EQ(latitude.Value(), -23.9608f);
}

TEST_F(LocationTest, ServiceThatFailsOrNeverGetsReadyFallsBackToTheIpLookup) {
    // Failed can be seen at once, while Initializing has to run into the component's own time
    // limit. Both have to end in the same IP lookup.
    for (Status afterStart : {Status::Failed, Status::Initializing}) {
        location->afterStart = afterStart;
        engine::Preferences::Shared().DeleteAll();
        // The variable belongs to the fixture and still holds Campinas from the first round, which
        // would let the second pass without a lookup.
        city.Value("N/A");
        const auto before = server.Targets().size();
        Make();
        world.RunFrames(150);  // 15 s: still waiting when it initializes
        if (afterStart == Status::Initializing) {
            EXPECT_EQ(server.Targets().size(), before);
        }
        Settle();
        EXPECT_EQ(city.Value(), "Campinas");
        // The service has to be stopped on the way to the fall-back too, also when it never became
        // ready.
        EXPECT_EQ(location->current, Status::Stopped);
        // The frame after Destroy completes the removal, so the next Settle finds the new object
        // and not the old one.
        world.FindObject("Location")->Destroy();
        world.Frame();
    }
    // Without a fix there are no coordinates to send, so the geocoder must not be asked in either
    // round.
    EXPECT_EQ(Requests("/reverse"), 0);
}

TEST_F(LocationTest, GeocoderAnswersThatAreNotUsableFallBackToTheIpLookup) {
    struct Case {
        std::vector<std::string> replies;
        std::string warning;
        // An answer with content is not asked for again, even if it is useless, so those rows
        // expect 1. An empty body or a server error is tried again, up to 3 requests in all.
        int reverseRequests;
        std::string city;  // published before the fall-back publishes Campinas
    };
    // The rows go from no JSON at all, through JSON cut short, to JSON without a usable city or
    // state. A city that is a number is refused, and "town" does not take its place. In the
    // Niterói row the city is published before the state is found to be absent. The last row fails
    // twice and succeeds on the third request.
    const std::vector<Case> cases = {
        {{LocalHttpServer::Response(200, "OK", "<html><body>Bandwidth limit</body></html>",
                                    "text/html")},
         "Reverse geolocation cannot be retrieved",
         1,
         ""},
        {{Json("{\"address\": {\"city\": \"Rio\"")},
         "Reverse geolocation cannot be retrieved",
         1,
         ""},
        {{Json(R"({"error":"Unable to geocode"})")}, "City cannot be retrieved", 1, ""},
        {{Json(R"({"address":{"city":7,"town":"Vila"}})")}, "City cannot be retrieved", 1, ""},
        {{Json(R"({"address":{"city":"Niterói"}})")}, "State cannot be retrieved", 1, "Niterói"},
        {{Text("")}, "Reverse geolocation cannot be retrieved", 3, ""},
        {{LocalHttpServer::Response(500, "Internal Server Error", "{}"),
          LocalHttpServer::Response(503, "Service Unavailable", "{}"), Json(SAO_PAULO)},
         "",
         3,
         "São Paulo"},
    };
    for (const auto& c : cases) {
        log.Clear();
        std::vector<std::string> cities;
        // Set before the handler is added. The component's own "N/A" is then no change and adds no
        // entry, so cities.at(0) is the first real city.
        city.Value("N/A");
        engine::Preferences::Shared().DeleteAll();
        Answer("/reverse", c.replies);
        const int before = Requests("/reverse");
        location->fix = {-22.88f, -43.10f};
        // The address of the vector identifies this handler, so it can be taken off again at the
        // end of the round.
        city.ValueChange += Delegate<std::string>(
            &cities, nullptr, [&](const std::string& v) { cities.push_back(v); });
        Make();
        Settle();
        EXPECT_EQ(Requests("/reverse") - before, c.reverseRequests) << c.warning;
        // An empty warning marks the row in which a later try succeeds. The other rows end with
        // the city from the IP lookup.
        if (!c.warning.empty()) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << c.warning;
            EXPECT_EQ(cities.back(), "Campinas") << c.warning;
            // Nothing is stored after a fall-back, not even in the row whose city had already been
            // published.
            EXPECT_FALSE(engine::Preferences::Shared().HasKey("city"));
        } else {
            // One error for the 500 and one for the 503; the good third answer adds none.
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
            EXPECT_TRUE(
                log.Contains(engine::LogLevel::Error, "HTTP/1.1 500 Internal Server Error 500"));
            EXPECT_EQ(cities.back(), c.city);
        }
        if (!c.city.empty()) {
            EXPECT_EQ(cities.at(0), c.city);
        }
        // The handler writes into a vector that ends with this round, so it has to be removed
        // first. The owner alone identifies it, which is why the function may be null here.
        city.ValueChange -= Delegate<std::string>(&cities, nullptr, nullptr);
        world.FindObject("Location")->Destroy();
        world.Frame();
    }
}

TEST_F(LocationTest, IpAndCsvAnswersWithGapsGiveTheirWarnings) {
    location->enabled = false;
    struct Case {
        std::vector<std::string> ip;
        std::string csv;
        std::string warning;
        std::string state, city;
        float lat;
    };
    const std::string html =
        LocalHttpServer::Response(200, "OK", "<html>proxy</html>", "text/html");
    // The rows follow the order of the checks: latitude and longitude have to be present, then the
    // state is published, then the city, and then the two numbers are read. Each row stops at the
    // first gap and keeps what was published before it. Without a city the state is already RJ,
    // and with a bad longitude the latitude -22.9 is already out. "-22,9" is refused rather than
    // read as -22, and line ends of "\r\n" leave no trace in RJ or Rio.
    const std::vector<Case> cases = {
        {{html}, CSV, "IP cannot be retrieved", "N/A", "N/A", -1},
        {{LocalHttpServer::Response(404, "Not Found", "")},
         CSV,
         "IP cannot be retrieved",
         "N/A",
         "N/A",
         -1},
        {{Text("203.0.113.7")},
         "",
         "No information about the location could be retrieved",
         "N/A",
         "N/A",
         -1},
        {{Text("203.0.113.7")},
         "geoplugin_longitude,1\ngeoplugin_regionCode,RJ\n",
         "No location latitude in data retreived",
         "N/A",
         "N/A",
         -1},
        {{Text("203.0.113.7")},
         "geoplugin_latitude,1\ngeoplugin_regionCode,RJ\n",
         "No location longitude in data retreived",
         "N/A",
         "N/A",
         -1},
        {{Text("203.0.113.7")},
         "geoplugin_latitude,1\ngeoplugin_longitude,2\ngeoplugin_city,Rio\n",
         "No location state in data retreived",
         "N/A",
         "N/A",
         -1},
        {{Text("203.0.113.7")},
         "geoplugin_latitude,1\ngeoplugin_longitude,2\ngeoplugin_regionCode,RJ",
         "No location city in data retreived",
         "RJ",
         "N/A",
         -1},
        {{Text("203.0.113.7")},
         "geoplugin_latitude,\r\ngeoplugin_longitude,2\r\ngeoplugin_regionCode,RJ\r\n"
         "geoplugin_city,Rio\r\n",
         "Couldn't extract latitude from data",
         "RJ",
         "Rio",
         -1},
        {{Text("203.0.113.7")},
         "geoplugin_latitude,-22,9\ngeoplugin_longitude,2\ngeoplugin_regionCode,RJ\ngeoplugin_city,"
         "Rio",
         "Couldn't extract latitude from data",
         "RJ",
         "Rio",
         -1},
        {{Text("203.0.113.7")},
         "geoplugin_latitude,-22.9\ngeoplugin_longitude,x\ngeoplugin_regionCode,RJ\ngeoplugin_city,"
         "Rio",
         "Couldn't extract longitude from data",
         "RJ",
         "Rio",
         -22.9f},
    };
    for (const auto& c : cases) {
        log.Clear();
        // The variables live as long as the fixture, so they go back to the placeholders.
        // Otherwise values from the row before would pass as results of this one.
        city.Value("N/A");
        state.Value("N/A");
        latitude.Value(-1);
        Answer("/ip.php", c.ip);
        Answer("/csv.gp", {Text(c.csv)});
        Make();
        Settle();
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << c.warning;
        EXPECT_EQ(state.Value(), c.state) << c.warning;
        EXPECT_EQ(city.Value(), c.city) << c.warning;
        EXPECT_FLOAT_EQ(latitude.Value(), c.lat) << c.warning;
        world.FindObject("Location")->Destroy();
        world.Frame();
    }
}

TEST_F(LocationTest, TheIpTextIsCheckedAndEncodedBeforeItGoesIntoTheNextAddress) {
    location->enabled = false;
    // Blanks and line ends around the IP are removed. The colons inside it are sent as %3A in the
    // next request.
    Answer("/ip.php", {Text("  2001:db8::1\r\n")});
    Make();
    Settle();
    EXPECT_EQ(server.Hits("/csv.gp?ip=2001%3Adb8%3A%3A1"), 1);
    // Text that merely begins with an IP is refused; otherwise it would add a second parameter to
    // the next request.
    EXPECT_FALSE(LocationLatLong::IsIpLiteral("203.0.113.7&ip=1.1.1.1"));
    // Each of the four numbers has to fit into 0 to 255, so 999 is refused although the shape is
    // right.
    EXPECT_FALSE(LocationLatLong::IsIpLiteral("999.1.1.1"));
    EXPECT_TRUE(LocationLatLong::IsIpLiteral("::ffff:10.0.0.1"));
}

TEST_F(LocationTest, DistanceNumbersAndStateCodes) {
    EXPECT_FLOAT_EQ(LocationLatLong::GeoDistance(-23.5505f, -46.6333f, -23.5505f, -46.6333f), 0);
    // Equal points are the hard case for a distance built on an arc cosine: rounding can push the
    // cosine just above 1, where acos gives NaN. Several latitudes are tried because the rounding
    // differs with each.
    for (float lat : {0.1f, 12.345678f, -33.8688f, 51.5f, 89.99f}) {
        const float d = LocationLatLong::GeoDistance(lat, 151.2093f, lat, 151.2093f);
        EXPECT_FALSE(std::isnan(d)) << lat;
        EXPECT_NEAR(d, 0, 0.05f) << lat;
    }
    // São Paulo to Rio de Janeiro, about 360 km.
    EXPECT_NEAR(LocationLatLong::GeoDistance(-23.5505f, -46.6333f, -22.9068f, -43.1729f), 360, 10);
    // Coordinates are written with up to seven significant digits and no padding: -46.633308
    // becomes -46.63331, and -1 stays "-1".
    EXPECT_EQ(LocationLatLong::FormatCoordinate(12.3456f), "12.3456");
    EXPECT_EQ(LocationLatLong::FormatCoordinate(-46.633308f), "-46.63331");
    EXPECT_EQ(LocationLatLong::FormatCoordinate(-1), "-1");
    EXPECT_EQ(LocationLatLong::ParseCoordinate(" -22.9099"), -22.9099f);
    // The whole text has to be a number. Reading just the part before the comma would give -22 and
    // move the place by almost a degree.
    EXPECT_EQ(LocationLatLong::ParseCoordinate("-22,9"), std::nullopt);
    // The usual number parsers accept "nan", so it has to be refused separately; it would spoil
    // every distance computed from it.
    EXPECT_EQ(LocationLatLong::ParseCoordinate("nan"), std::nullopt);

    // The component is used without a world object, since the conversion needs nothing but its
    // table.
    LocationLatLong converter;
    converter.stateNameToCode = {{"sp", "sao"}, {"x", "yy"}};
    // A full name without an entry passes unchanged. Codes are found regardless of case and of a
    // leading blank, and the entry comes back in upper case. "rj" has no entry and is just put
    // into upper case.
    EXPECT_EQ(converter.ConvertState("São Paulo"), "São Paulo");
    EXPECT_EQ(converter.ConvertState("SP"), "SAO");
    EXPECT_EQ(converter.ConvertState(" X"), "YY");
    EXPECT_EQ(converter.ConvertState("rj"), "RJ");
}

}  // namespace
