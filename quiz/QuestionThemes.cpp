/*
 * Keeps a running score per question theme and publishes the player's best and worst theme. Themes
 * enter the list from cloud records, which bring the names, or from the save data, which brings
 * the counts; whichever comes second finds the existing entry and completes it. Each finished quiz
 * then adds to the counts. All three paths end in Sort, which orders the list and sets the best
 * and worst variables.
 */
#include "quiz/QuestionThemes.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

using Theme = QuestionThemes::Theme;

namespace {
// Caps both the answers counted per theme and the number of themes saved, since each is stored as
// a signed 16-bit value.
constexpr std::int16_t MAX_COUNT = std::numeric_limits<std::int16_t>::max();

// Low byte first, whatever the machine's own order: 300 is 0x012C and is written as 2C 01. The
// unsigned copy keeps the shift free of sign bits.
void PutInt16(std::vector<std::uint8_t>& bytes, std::int16_t value) {
    const auto u = static_cast<std::uint16_t>(value);
    bytes.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(u >> 8));
}
// Does no bounds check; the caller must know that `at` and `at + 1` lie inside the bytes.
std::int16_t GetInt16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[at]) |
                                     static_cast<std::uint16_t>(bytes[at + 1] << 8));
}
}  // namespace

Theme::Theme(const engine::Guid& id) : guid(id), guidString(id.ToString()) {}

// An identifier that does not parse leaves `guid` at its default, but the text is kept, so the
// theme can still be found by its text.
Theme::Theme(const std::optional<std::string>& id, const std::optional<std::string>& themeName)
    : name(themeName), guidString(id.value_or(std::string())) {
    if (auto parsed = engine::Guid::Parse(guidString)) {
        guid = *parsed;
    } else {
        engine::Log::Warning("Theme " + guidString + " has an identifier that is not a GUID");
    }
}

float Theme::GetNormal() const {
    return total == 0 ? 0.0f : static_cast<float>(correct) / static_cast<float>(total);
}

// At the cap neither count moves, so counting here cannot push `correct` past `total`, and the
// share stays as it was.
void Theme::Count(bool right) {
    if (total >= MAX_COUNT) {
        return;
    }
    ++total;
    if (right) {
        ++correct;
    }
}

// Writes 16 identifier bytes, then total, then correct: 20 in all. The order and size must agree
// with THEME_BYTES and the offsets in QuestionThemes::FromByteArray.
void Theme::ToByteArray(std::vector<std::uint8_t>& bytes) const {
    const auto raw = guid.ToMixedEndian();
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    PutInt16(bytes, total);
    PutInt16(bytes, correct);
}

void QuestionThemes::OnEnable() {
    if (pointer) {
        // The component is owned by its scene object; the handle does not own it.
        pointer->Set(std::shared_ptr<QuestionThemes>(std::shared_ptr<void>(), this));
    }
    if (quizResult) {
        subscriptions_.Add(
            quizResult->ValueChange,
            Delegate<std::shared_ptr<Quiz::QuizResult>>::Bind<&QuestionThemes::OnQuizResult>(this));
    }
}

void QuestionThemes::OnDisable() {
    subscriptions_.Clear();
}

// Compares the exact text, case included. An absent or empty identifier finds nothing, so
// questions without a theme are not counted under a theme that has no identifier.
std::shared_ptr<Theme> QuestionThemes::FindTheme(const std::optional<std::string>& guid) const {
    if (!guid || guid->empty()) {
        return nullptr;
    }
    for (const auto& t : themes) {
        if (t && !t->guidString.empty() && t->guidString == *guid) {
            return t;
        }
    }
    return nullptr;
}

std::shared_ptr<Theme> QuestionThemes::FindTheme(const engine::Guid& guid) const {
    for (const auto& t : themes) {
        if (t && t->guid == guid) {
            return t;
        }
    }
    return nullptr;
}

// Renames themes already in the list and adds the others; counts are left alone. A repeated
// identifier in `records` updates the entry made for the first one, so the last name stays.
void QuestionThemes::LoadThemeRecords(const std::vector<ThemeRecord>& records) {
    for (const auto& record : records) {
        const std::string id = record.Id.value_or(std::string());
        engine::Preferences::Shared().SetString("T" + id, record.Name.value_or(std::string()));
        if (auto found = FindTheme(record.Id)) {
            found->name = record.Name;
        } else {
            themes.push_back(std::make_shared<Theme>(record.Id, record.Name));
        }
    }
    // The names must outlive the run: the save blob reads them back at the next login.
    if (!records.empty()) {
        engine::Preferences::Shared().SaveIfDirty();
    }
    Sort();
}

void QuestionThemes::OnQuizResult(const std::shared_ptr<Quiz::QuizResult>& result) {
    if (result && result->QuestionResults) {
        for (const auto& r : *result->QuestionResults) {
            if (!r || !r->Question) {
                continue;
            }
            // Answers whose theme is not in the list are dropped; no entry is created for them
            // here.
            if (auto theme = FindTheme(r->Question->Theme)) {
                theme->Count(r->Result == Quiz::QuestionResult::Type::Correct);
            }
        }
    }
    Sort();
}

// Answered themes come first, from the lowest share of right answers to the highest, then the
// unanswered ones by identifier. With A at 3/4, B at 1/4 and C never asked, the order is B, A, C;
// B is the worst and A the best. Null entries go first because the comparison dereferences both
// sides.
void QuestionThemes::Sort() {
    std::erase(themes, nullptr);
    std::stable_sort(themes.begin(), themes.end(),
                     [](const std::shared_ptr<Theme>& a, const std::shared_ptr<Theme>& b) {
                         const bool aAnswered = a->total > 0;
                         const bool bAnswered = b->total > 0;
                         // Equal shares by identifier, so the order (and the save) does
                         // not depend on the order the themes arrived in.
                         if (aAnswered && bAnswered && a->GetNormal() != b->GetNormal()) {
                             return a->GetNormal() < b->GetNormal();
                         }
                         if (aAnswered && bAnswered) {
                             return a->guidString < b->guidString;
                         }
                         if (aAnswered != bAnswered) {
                             return aAnswered;
                         }
                         return a->guidString < b->guidString;
                     });
    std::shared_ptr<Theme> best;
    std::shared_ptr<Theme> worst;
    for (const auto& t : themes) {
        if (t->total <= 0) {
            continue;
        }
        // Strict comparisons here and below, so among equal shares the theme that sorts first is
        // taken.
        if (!worst || t->GetNormal() < worst->GetNormal()) {
            worst = t;
        }
        if (!best || t->GetNormal() > best->GetNormal()) {
            best = t;
        }
    }
    // No theme has been answered yet, so both variables are cleared.
    if (!best) {
        if (themeBest) {
            themeBest->Set(nullptr);
        }
        if (themeWorst) {
            themeWorst->Set(nullptr);
        }
        return;
    }
    if (themeBest) {
        themeBest->Set(best);
    }
    if (themeWorst && worst != best) {
        themeWorst->Set(worst);
    }
}

// Entries must not be null, which Sort sees to. If the list is over the cap, its tail is left out,
// and after Sort that is where the unanswered themes are.
void QuestionThemes::ToByteArray(std::vector<std::uint8_t>& bytes) const {
    const std::size_t count = std::min<std::size_t>(themes.size(), MAX_COUNT);
    PutInt16(bytes, static_cast<std::int16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        themes[i]->ToByteArray(bytes);
    }
}

// Both length checks come before any change, which is what leaves the list and `position`
// untouched on a throw. A count of 3 needs 2 + 3 * 20 = 62 bytes from `position`. A negative count
// reads as no entries.
void QuestionThemes::FromByteArray(const std::vector<std::uint8_t>& bytes, std::size_t& position) {
    if (position > bytes.size() || bytes.size() - position < 2) {
        throw std::out_of_range("save data ends before the question themes");
    }
    const std::int16_t count = GetInt16(bytes, position);
    const std::size_t entries = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (bytes.size() - position - 2 < entries * THEME_BYTES) {
        throw std::out_of_range("save data ends inside the question themes");
    }
    position += 2;
    for (std::size_t i = 0; i < entries; ++i) {
        const engine::Guid guid = engine::Guid::FromMixedEndian(bytes.data() + position);
        auto theme = FindTheme(guid);
        if (!theme) {
            theme = std::make_shared<Theme>(guid);
            // LoadThemeRecords stored the name under the record's own identifier text, so that
            // text and this one have to be spelled alike for the name to be found.
            theme->name = engine::Preferences::Shared().GetString("T" + theme->guidString);
            themes.push_back(theme);
        }
        // The saved counts replace those in the list; they are not added to them.
        theme->total = GetInt16(bytes, position + 16);
        theme->correct = GetInt16(bytes, position + 18);
        position += THEME_BYTES;
    }
    Sort();
}
