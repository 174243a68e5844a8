/*
 * Builds the game content from four JSON texts and gives up at the first fault with a message for
 * the person editing the files. LoadFolder reads the files and LoadTexts runs one reader per text
 * over a shared GameContent. Badges are read first because the stages of levels and campaigns look
 * theirs up in it. The readers check fields through a FileReader, which throws a Refusal;
 * LoadTexts turns that into the error text of the result, so half-filled content is not handed
 * out.
 */
#include "gamedata/ContentLoader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/platform/BoundedJson.h"

namespace GameData {

namespace {

using json = nlohmann::json;

// Carries a finished message from any depth of the walk up to LoadTexts. Having its own type keeps
// it apart from the JSON library's exceptions, which LoadTexts words differently.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Together with Index this builds places such as "levels[2].areas[0].ID". An empty path stands for
// the top of the file and adds no leading dot.
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}
std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// Keeps messages short: a dump of 41 bytes or more is cut to 37 plus "...", so 40 at most. The
// number 300 is described as "number 300".
std::string Describe(const json& value) {
    std::string text = value.dump();
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return std::string(value.type_name()) + " " + text;
}

// Explicit ranges do not depend on the locale, and bytes outside ASCII fail them whether char is
// signed or not. An empty id is refused too.
bool IsPlainId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

constexpr const char* ID_TEXT = "a plain ASCII id (letters, digits, '_', '-', '.')";

// Walks one file, refusing with the file name, the place and what was expected.
class FileReader {
public:
    explicit FileReader(std::string file) : file_(std::move(file)) {}

    // Does not return, so callers may use a value right after its check without an else branch.
    // Pass `found` when there is a value to show. A questionEasyPoints of -5 in the first level
    // gives, after the file label, "levels[0].questionEasyPoints: expected a whole number from 0
    // to 10000, found number -5".
    [[noreturn]] void Refuse(const std::string& path, const std::string& expected,
                             const json* found = nullptr) const {
        std::string message =
            file_ + ": " + (path.empty() ? std::string("(top)") : path) + ": expected " + expected;
        if (found != nullptr) {
            message += ", found " + Describe(*found);
        }
        throw Refusal(message);
    }

    // The limits are checked on the raw text before the parser builds anything from it; an empty
    // problem text means they are kept. Parse errors are caught here because the file label is
    // known here, while LoadTexts could only name the folder.
    json Parse(const std::string& text) const {
        if (std::string problem = engine::CheckJsonLimits(text); !problem.empty()) {
            throw Refusal(file_ + ": " + problem);
        }
        try {
            return json::parse(text);
        } catch (const json::parse_error& e) {
            throw Refusal(file_ + ": not valid JSON at byte " + std::to_string(e.byte) + ": " +
                          e.what());
        }
    }

    // Checks for unknown names, not for missing ones; those are found when Member looks them up.
    // Without this, a misspelt optional field such as "databaseID" in an area would be ignored
    // silently. A new field must therefore be added to the caller's key list as well as read. The
    // result is the same object that was passed in, so it lives only as long as the parsed
    // document.
    const json& Object(const json& value, const std::string& path,
                       std::initializer_list<const char*> keys) const {
        if (!value.is_object()) {
            Refuse(path, "an object", &value);
        }
        for (const auto& entry : value.items()) {
            // A named copy, not a structured binding: clang 14 cannot capture those.
            const std::string& key = entry.key();
            if (!key.empty() && key[0] == '_') {
                continue;  // notes for the people who edit the file
            }
            if (std::none_of(keys.begin(), keys.end(),
                             [&key](const char* k) { return key == k; })) {
                std::string list;
                for (const char* k : keys) {
                    list += (list.empty() ? "" : ", ") + std::string(k);
                }
                Refuse(Join(path, key), "a known field name (" + list + ")");
            }
        }
        return value;
    }

    // A field set to null counts as present and is returned; the type check of the caller then
    // refuses it. The reference points into the document.
    const json& Member(const json& obj, const std::string& path, const char* key) const {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            Refuse(Join(path, key), "a value, but the field is missing");
        }
        return *it;
    }

    // Both bounds are inclusive, and equal bounds demand an exact count, as for the levels. The
    // type is tested first because size() also answers for objects and single values.
    const json& Array(const json& obj, const std::string& path, const char* key,
                      std::size_t minCount, std::size_t maxCount, const std::string& what) const {
        const json& value = Member(obj, path, key);
        const std::string at = Join(path, key);
        if (!value.is_array()) {
            Refuse(at, "a list of " + what, &value);
        }
        if (value.size() < minCount || value.size() > maxCount) {
            Refuse(at, "from " + std::to_string(minCount) + " to " + std::to_string(maxCount) +
                           " " + what + ", found " + std::to_string(value.size()));
        }
        return value;
    }

    std::string String(const json& obj, const std::string& path, const char* key,
                       bool nonEmpty = true) const {
        const json& value = Member(obj, path, key);
        // The type test must come first: get_ref throws on a value that is not a string.
        if (!value.is_string() || (nonEmpty && value.get_ref<const std::string&>().empty())) {
            Refuse(Join(path, key), nonEmpty ? "a non-empty text" : "a text", &value);
        }
        return value.get<std::string>();
    }

    // Only an absent field gives the empty text by default. A field that is present may be "", but
    // null or a number is refused.
    std::string OptionalString(const json& obj, const std::string& path, const char* key) const {
        if (!obj.contains(key)) {
            return {};
        }
        return String(obj, path, key, false);
    }

    std::string Id(const json& obj, const std::string& path, const char* key) const {
        const json& value = Member(obj, path, key);
        if (!value.is_string() || !IsPlainId(value.get_ref<const std::string&>())) {
            Refuse(Join(path, key), ID_TEXT, &value);
        }
        return value.get<std::string>();
    }

    // Empty when absent; otherwise a plain id.
    std::string OptionalId(const json& obj, const std::string& path, const char* key) const {
        const auto it = obj.find(key);
        // An empty text counts as absent, which Id would refuse. Null or a number falls through to
        // Id and is refused there.
        if (it == obj.end() || (it->is_string() && it->get_ref<const std::string&>().empty())) {
            return {};
        }
        return Id(obj, path, key);
    }

    long long Int(const json& obj, const std::string& path, const char* key, long long min,
                  long long max) const {
        const json& value = Member(obj, path, key);
        const std::string expected =
            "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        // A number written with a fraction, even 5.0, is not an integer to the library and is
        // refused.
        if (!value.is_number_integer()) {
            Refuse(Join(path, key), expected, &value);
        }
        // Numbers above the signed 64-bit range would wrap in the conversion below:
        // 18446744073709551615 would turn into -1. Comparing them unsigned first refuses them. The
        // cast needs a max of zero or more, which holds for the calls in the readers below.
        if (value.is_number_unsigned() &&
            value.get<unsigned long long>() > static_cast<unsigned long long>(max)) {
            Refuse(Join(path, key), expected, &value);
        }
        const long long v = value.get<long long>();
        if (v < min || v > max) {
            Refuse(Join(path, key), expected, &value);
        }
        return v;
    }

    // The fallback applies to an absent field only; null is refused like any other value that is
    // not a number. Both 0 and 1 are accepted.
    float Fraction(const json& obj, const std::string& path, const char* key,
                   float fallback) const {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            return fallback;
        }
        if (!it->is_number() || it->get<double>() < 0.0 || it->get<double>() > 1.0) {
            Refuse(Join(path, key), "a number from 0 to 1", &*it);
        }
        return it->get<float>();
    }

    engine::Color Color(const json& obj, const std::string& path, const char* key) const {
        const json& value = Member(obj, path, key);
        const std::string expected = "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
        if (!value.is_string()) {
            Refuse(Join(path, key), expected, &value);
        }
        const std::string& text = value.get_ref<const std::string&>();
        // Every digit is tested before the conversion because stoi would throw an exception that
        // LoadTexts does not catch. The cast to unsigned char is needed as isxdigit is undefined
        // for negative values.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
            !std::all_of(text.begin() + 1, text.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
            Refuse(Join(path, key), expected, &value);
        }
        // Takes the position of a two-digit pair. "#FF8000" gives 1.0, 128/255 (about 0.502) and
        // 0.0, and with no fourth pair the alpha is 1.0.
        const auto channel = [&text](std::size_t at) {
            return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f;
        };
        return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    }

    // Matches names exactly, including case. A value of another type skips the search and ends in
    // the same refusal, which lists the accepted names. No return is needed at the end because
    // Refuse does not come back.
    template <class E>
    E Enum(const json& obj, const std::string& path, const char* key,
           std::initializer_list<std::pair<const char*, E>> names) const {
        const json& value = Member(obj, path, key);
        if (value.is_string()) {
            for (const auto& [name, e] : names) {
                if (value.get_ref<const std::string&>() == name) {
                    return e;
                }
            }
        }
        std::string list;
        for (const auto& entry : names) {
            list += (list.empty() ? "\"" : ", \"") + std::string(entry.first) + "\"";
        }
        Refuse(Join(path, key), "one of " + list, &value);
    }

    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// The cleaning area is made up front because ReadCleaning writes into it without testing the
// pointer.
std::shared_ptr<GameContent> NewContent() {
    auto content = std::make_shared<GameContent>();
    content->cleaningArea = std::make_shared<Area>();
    return content;
}

void ReadBadges(const FileReader& r, const std::string& text, GameContent& content) {
    const json doc = r.Parse(text);
    r.Object(doc, "", {"badges"});
    const json& list = r.Array(doc, "", "badges", 0, 100000, "badges");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Index("badges", i);
        const json& b =
            r.Object(list[i], path, {"assetName", "badgeName", "badgeSprite", "badgeCardTexture"});
        auto badge = std::make_shared<Badge>();
        badge->assetName = r.Id(b, path, "assetName");
        // insert reports false for a repeated id. FindBadge returns the first match, so a second
        // badge with the same id could never be reached by a stage.
        if (!seen.insert(badge->assetName).second) {
            r.Refuse(Join(path, "assetName"), "an id no other badge has", &b.at("assetName"));
        }
        badge->badgeName = r.String(b, path, "badgeName");
        badge->badgeSprite = r.String(b, path, "badgeSprite");
        badge->badgeCardTexture = r.String(b, path, "badgeCardTexture");
        content.badges.push_back(std::move(badge));
    }
}

// Shared by areas and the cleaning block, so a new portrait type needs adding in one place for
// both.
PortraitType ReadPortrait(const FileReader& r, const json& obj, const std::string& path) {
    return r.Enum<PortraitType>(
        obj, path, "portrait",
        {{"Full", PortraitType::Full}, {"SmallCircle", PortraitType::SmallCircle}});
}

// Reads an area and its stages. Stage ids must be unique within `stageIds`.
std::shared_ptr<Area> ReadArea(const FileReader& r, const json& value, const std::string& path,
                               const GameContent& content, std::set<std::string>& stageIds) {
    // The badges must already be in `content`, since stages refer to them by assetName.
    const json& a = r.Object(
        value, path,
        {"name", "ID", "databaseId", "primaryColor", "secondaryColor", "portrait", "stages"});
    auto area = std::make_shared<Area>();
    area->name = r.String(a, path, "name");
    area->ID = r.Id(a, path, "ID");
    area->databaseId = r.OptionalId(a, path, "databaseId");
    area->primaryColor = r.Color(a, path, "primaryColor");
    area->secondaryColor = r.Color(a, path, "secondaryColor");
    area->portrait = ReadPortrait(r, a, path);
    const std::string stagesPath = Join(path, "stages");
    const json& list = r.Array(a, path, "stages", 1, ContentLoader::BYTE_LIMIT, "stages");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string sp = Index(stagesPath, i);
        const json& s = r.Object(list[i], sp,
                                 {"stageName", "ID", "sequenceID", "backgroundID", "badge",
                                  "questionsEasy", "questionsMedium", "questionsHard"});
        auto stage = std::make_shared<Stage>();
        stage->stageName = r.String(s, sp, "stageName");
        stage->ID = r.Id(s, sp, "ID");
        // A level passes one set for all its areas, while each campaign starts with an empty one.
        // The same stage id may therefore appear in two levels or two campaigns, but not in two
        // areas of one level.
        if (!stageIds.insert(stage->ID).second) {
            r.Refuse(Join(sp, "ID"), "a stage id no other stage of this level has", &s.at("ID"));
        }
        stage->sequenceID = r.OptionalId(s, sp, "sequenceID");
        stage->backgroundID = r.OptionalId(s, sp, "backgroundID");
        // Absent and null both mean a stage without a badge. An empty text is not a plain id and
        // is refused.
        if (const auto it = s.find("badge"); it != s.end() && !it->is_null()) {
            const std::string badgeId = r.Id(s, sp, "badge");
            stage->badge = content.FindBadge(badgeId);
            // An unknown id stops the load here; otherwise a typing error would look just like a
            // stage that has no badge.
            if (!stage->badge) {
                r.Refuse(Join(sp, "badge"), "the assetName of a badge in badges.json", &*it);
            }
        }
        stage->questionsEasy = static_cast<std::int32_t>(r.Int(s, sp, "questionsEasy", 0, 255));
        stage->questionsMedium = static_cast<std::int32_t>(r.Int(s, sp, "questionsMedium", 0, 255));
        stage->questionsHard = static_cast<std::int32_t>(r.Int(s, sp, "questionsHard", 0, 255));
        // Each count may be 0 on its own, so the case where all three are 0 needs its own check.
        if (stage->TotalQuestions() == 0) {
            r.Refuse(sp,
                     "at least one question in the stage (questionsEasy, questionsMedium, "
                     "questionsHard are all 0)");
        }
        area->stages.push_back(std::move(stage));
    }
    return area;
}

// Held in 64 bits so that the products and sums below are computed in 64 bits. A stage can reach 3
// × 255 × 10000 = 7,650,000 points, and 281 such stages would pass the 32-bit limit before the
// total is checked.
struct Points3 {
    long long easy = 0, medium = 0, hard = 0;
};

// The key "questionMedumPoints" is spelt this way in the files and in the key lists of both
// callers, so the three places must change together. The braces evaluate left to right, so the
// easy points are checked first. The cap of 10000 lets the callers narrow the values to 32 bits
// without loss.
Points3 ReadPoints(const FileReader& r, const json& obj, const std::string& path) {
    return {r.Int(obj, path, "questionEasyPoints", 0, 10000),
            r.Int(obj, path, "questionMedumPoints", 0, 10000),
            r.Int(obj, path, "questionHardPoints", 0, 10000)};
}

// With 5 easy, 3 medium and 2 hard questions worth 10, 20 and 30 points, a stage is worth 50 + 60
// + 60 = 170.
long long StagePoints(const Stage& s, const Points3& p) {
    return s.questionsEasy * p.easy + s.questionsMedium * p.medium + s.questionsHard * p.hard;
}

// Refuses only a total that is too high. An area worth 0 passes, because a level needs points in
// its sum rather than in each area; the campaign reader tests the returned total for 0 itself.
long long CheckAreaPoints(const FileReader& r, const Area& area, const Points3& p,
                          const std::string& path) {
    long long total = 0;
    for (const auto& s : area.stages) {
        total += StagePoints(*s, p);
    }
    if (total > ContentLoader::MAX_LEVEL_POINTS) {
        r.Refuse(path, "an area worth at most " + std::to_string(ContentLoader::MAX_LEVEL_POINTS) +
                           " points, found " + std::to_string(total));
    }
    return total;
}

void ReadLevels(const FileReader& r, const std::string& text, GameContent& content) {
    const json doc = r.Parse(text);
    r.Object(doc, "", {"levels"});
    // The same bound twice asks for exactly LEVEL_COUNT levels. Their order matters too, as the
    // last one is taken as the event level below.
    const json& list =
        r.Array(doc, "", "levels", ContentLoader::LEVEL_COUNT, ContentLoader::LEVEL_COUNT,
                "levels (three regular levels, then the event level)");
    std::set<std::string> levelIds;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Index("levels", i);
        const json& l =
            r.Object(list[i], path,
                     {"assetName", "levelName", "questionEasyPoints", "questionMedumPoints",
                      "questionHardPoints", "pointZonePass", "progressionType", "areas"});
        auto level = std::make_shared<Level>();
        level->assetName = r.Id(l, path, "assetName");
        if (!levelIds.insert(level->assetName).second) {
            r.Refuse(Join(path, "assetName"), "an id no other level has", &l.at("assetName"));
        }
        level->levelName = r.String(l, path, "levelName");
        const Points3 p = ReadPoints(r, l, path);
        level->questionEasyPoints = static_cast<std::int32_t>(p.easy);
        level->questionMedumPoints = static_cast<std::int32_t>(p.medium);
        level->questionHardPoints = static_cast<std::int32_t>(p.hard);
        // A level that leaves the pass mark out gets 0.65, and that default goes through the same
        // check against the last stage as a written one.
        level->pointZonePass = r.Fraction(l, path, "pointZonePass", 0.65f);
        level->progressionType =
            r.Enum<ProgressionType>(l, path, "progressionType",
                                    {{"None", ProgressionType::None},
                                     {"SceneProgression", ProgressionType::SceneProgression},
                                     {"Event", ProgressionType::Event}});
        const bool eventLevel = i == ContentLoader::LEVEL_COUNT - 1;
        // Comparing the two flags catches both mistakes at once: an "Event" type on a regular
        // level and any other type on the last one.
        if (eventLevel != (level->progressionType == ProgressionType::Event)) {
            r.Refuse(Join(path, "progressionType"),
                     eventLevel ? "\"Event\" for the fourth level, the event level"
                                : "\"None\" or \"SceneProgression\" for a regular level",
                     &l.at("progressionType"));
        }

        const std::string areasPath = Join(path, "areas");
        const json& areas = r.Array(l, path, "areas", 1, ContentLoader::BYTE_LIMIT, "areas");
        // Both sets start empty for each level, so ids need to be unique within a level, not
        // across levels.
        std::set<std::string> areaIds;
        std::set<std::string> stageIds;
        long long total = 0;
        for (std::size_t j = 0; j < areas.size(); ++j) {
            const std::string ap = Index(areasPath, j);
            auto area = ReadArea(r, areas[j], ap, content, stageIds);
            if (!areaIds.insert(area->ID).second) {
                r.Refuse(Join(ap, "ID"), "an area id no other area of this level has",
                         &areas[j].at("ID"));
            }
            total += CheckAreaPoints(r, *area, p, ap);
            level->areas.push_back(std::move(area));
        }
        // Areas that each keep the limit can still exceed it together. A total of 0 arises when
        // the questions used are worth no points; refusing it here also keeps the division in the
        // message below from dividing by zero.
        if (total <= 0 || total > ContentLoader::MAX_LEVEL_POINTS) {
            r.Refuse(path, "a level worth from 1 to " +
                               std::to_string(ContentLoader::MAX_LEVEL_POINTS) + " points, found " +
                               std::to_string(total));
        }
        // A missed pass mark repacks the earned points from the first stage on and
        // marks the partly filled stage complete; if that could be the level's last
        // stage the level would still read as complete and every level would be
        // wiped. The points below the mark must fit in the stages before the last.
        const long long last = StagePoints(*level->areas.back()->stages.back(), p);
        // With a total of 1000 and a last stage worth 300, a mark of 0.65 needs 650 points and the
        // earlier stages hold 700, so it passes. With a last stage worth 400 they hold 600, and
        // the message gives 0.6 as the highest mark. A level with a single stage leaves 0 points
        // before the last, so only a mark of 0 is accepted.
        if (static_cast<double>(level->pointZonePass) * static_cast<double>(total) >
            static_cast<double>(total - last)) {
            r.Refuse(
                Join(path, "pointZonePass"),
                "a pass mark the stages before the last can hold: at most " +
                    std::to_string(static_cast<double>(total - last) / static_cast<double>(total)) +
                    " for this level",
                &l.at("pointZonePass"));
        }
        content.levels.push_back(std::move(level));
    }
}

// The fixed shape is tested first, so the subtractions below work on digits only. "01/03" gives
// day 1 and month 3, while "31/04" has the right shape but is refused by the calendar check. The
// outputs may already be written when the result is false.
bool ParseDayMonth(const std::string& text, int& day, int& month) {
    if (text.size() != 5 || text[2] != '/' || !std::isdigit(static_cast<unsigned char>(text[0])) ||
        !std::isdigit(static_cast<unsigned char>(text[1])) ||
        !std::isdigit(static_cast<unsigned char>(text[3])) ||
        !std::isdigit(static_cast<unsigned char>(text[4]))) {
        return false;
    }
    day = (text[0] - '0') * 10 + (text[1] - '0');
    month = (text[3] - '0') * 10 + (text[4] - '0');
    // 2000 is a leap year, so 29/02 is accepted (it only runs in leap years).
    return LocalDateTime::FromCivil(2000, month, day).has_value();
}

void ReadCampaigns(const FileReader& r, const std::string& text, GameContent& content) {
    const json doc = r.Parse(text);
    r.Object(doc, "", {"campaigns"});
    const json& list = r.Array(doc, "", "campaigns", 0, ContentLoader::BYTE_LIMIT + 1, "campaigns");
    std::set<std::string> names;
    std::set<long long> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string path = Index("campaigns", i);
        const json& c = r.Object(list[i], path,
                                 {"assetName", "eventName", "id", "databaseId", "startDate",
                                  "endDate", "questionEasyPoints", "questionMedumPoints",
                                  "questionHardPoints", "area", "eventImage", "eventDescription"});
        auto ev = std::make_shared<StoreEventSchedule>();
        ev->assetName = r.Id(c, path, "assetName");
        if (!names.insert(ev->assetName).second) {
            r.Refuse(Join(path, "assetName"), "an id no other campaign has", &c.at("assetName"));
        }
        ev->eventName = r.String(c, path, "eventName");
        // The range makes the later cast to std::uint8_t lossless, so two ids that differ here
        // still differ once stored.
        const long long id = r.Int(c, path, "id", 0, 255);
        if (!ids.insert(id).second) {
            r.Refuse(Join(path, "id"), "a number no other campaign has", &c.at("id"));
        }
        ev->id = static_cast<std::uint8_t>(id);
        ev->databaseId = r.Id(c, path, "databaseId");
        const std::string start = r.String(c, path, "startDate");
        const std::string end = r.String(c, path, "endDate");
        int startDay = 0, startMonth = 0, endDay = 0, endMonth = 0;
        if (!ParseDayMonth(start, startDay, startMonth)) {
            r.Refuse(Join(path, "startDate"), "a day \"dd/MM\", such as \"01/03\"",
                     &c.at("startDate"));
        }
        if (!ParseDayMonth(end, endDay, endMonth)) {
            r.Refuse(Join(path, "endDate"), "a day \"dd/MM\", such as \"15/03\"", &c.at("endDate"));
        }
        // Month × 100 + day puts dates in calendar order: 01/03 is 301 and 15/03 is 315. An end
        // equal to the start is refused, and so is 28/12 to 05/01, since 105 is below 1228.
        if (endMonth * 100 + endDay <= startMonth * 100 + startDay) {
            r.Refuse(Join(path, "endDate"),
                     "a day after startDate in the same year (a campaign cannot run over the "
                     "new year; make two campaigns)",
                     &c.at("endDate"));
        }
        // Handed over only now, when both texts are known to be real days in the right order.
        ev->SetDayTexts(start, end);
        const Points3 p = ReadPoints(r, c, path);
        ev->questionEasyPoints = static_cast<std::int32_t>(p.easy);
        ev->questionMedumPoints = static_cast<std::int32_t>(p.medium);
        ev->questionHardPoints = static_cast<std::int32_t>(p.hard);
        std::set<std::string> stageIds;
        ev->area = ReadArea(r, r.Member(c, path, "area"), Join(path, "area"), content, stageIds);
        // The call also refuses an area above the point limit, so what remains to test is an area
        // whose questions are all worth 0 points.
        if (CheckAreaPoints(r, *ev->area, p, Join(path, "area")) <= 0) {
            r.Refuse(Join(path, "area"), "a campaign area worth at least 1 point");
        }
        // The picture may be absent or empty, unlike the description, which must have text.
        ev->eventImage = r.OptionalString(c, path, "eventImage");
        ev->eventDescription = r.String(c, path, "eventDescription");
        content.campaigns.push_back(std::move(ev));
    }
}

// Fills in just the colours and portrait of the area that NewContent made. Its name, ids and
// stages cannot be set from the file, as the key list refuses such fields.
void ReadCleaning(const FileReader& r, const std::string& text, GameContent& content) {
    const json doc = r.Parse(text);
    r.Object(doc, "", {"cleaning"});
    const std::string path = "cleaning";
    const json& c = r.Object(r.Member(doc, "", "cleaning"), path,
                             {"primaryColor", "secondaryColor", "portrait"});
    content.cleaningArea->primaryColor = r.Color(c, path, "primaryColor");
    content.cleaningArea->secondaryColor = r.Color(c, path, "secondaryColor");
    content.cleaningArea->portrait = ReadPortrait(r, c, path);
}

// Avoids a doubled slash: "content" and "content/" give the same label. Without a folder the bare
// file name is used.
std::string FileLabel(const std::string& folder, const char* name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

// Searches in file order and compares exactly, including case. Ids are unique after ReadBadges, so
// the first match is the only one. The result shares ownership with the list; null means that no
// badge has this id.
std::shared_ptr<const Badge> GameContent::FindBadge(std::string_view assetName) const {
    for (const auto& badge : badges) {
        if (badge->assetName == assetName) {
            return badge;
        }
    }
    return nullptr;
}

// The folder is used for messages only and nothing is read from disk here, so texts from any
// source can be checked the same way.
ContentLoadResult ContentLoader::LoadTexts(const Texts& texts, const std::string& folder) {
    ContentLoadResult result;
    auto content = NewContent();
    try {
        ReadBadges(FileReader(FileLabel(folder, BADGES_FILE)), texts.badges, *content);
        ReadLevels(FileReader(FileLabel(folder, LEVELS_FILE)), texts.levels, *content);
        ReadCampaigns(FileReader(FileLabel(folder, CAMPAIGNS_FILE)), texts.campaigns, *content);
        ReadCleaning(FileReader(FileLabel(folder, CLEANING_FILE)), texts.cleaning, *content);
    } catch (const Refusal& refusal) {
        // Returning here drops the partly filled content and leaves the content of the result as
        // it was constructed.
        result.error = refusal.what();
        return result;
    } catch (const json::exception& e) {
        // A shape the walk did not foresee still gets a message, never a crash.
        result.error = folder + ": unreadable content: " + e.what();
        return result;
    }
    // Reached only when all four readers have finished, so a result with content set has passed
    // every check above.
    result.content = std::move(content);
    return result;
}

// Reads all four files before any is parsed, so a file that cannot be opened is reported ahead of
// a fault inside another one.
ContentLoadResult ContentLoader::LoadFolder(const std::filesystem::path& folder) {
    Texts texts;
    // Pairs each file name with the text it fills, so a name cannot end up with the wrong reader
    // in LoadTexts.
    const std::pair<const char*, std::string*> files[] = {{BADGES_FILE, &texts.badges},
                                                          {LEVELS_FILE, &texts.levels},
                                                          {CAMPAIGNS_FILE, &texts.campaigns},
                                                          {CLEANING_FILE, &texts.cleaning}};
    for (const auto& [name, target] : files) {
        const auto path = folder / name;
        // Binary mode keeps line ends as they are on disk, so the byte position in a parse error
        // matches the file on every platform.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            ContentLoadResult refused;
            refused.error = path.string() + ": the file cannot be opened";
            return refused;
        }
        std::ostringstream text;
        text << in.rdbuf();
        *target = text.str();
    }
    return LoadTexts(texts, folder.string());
}

}  // namespace GameData
