/*
 * Converts between calendar fields and a single tick count, using std::chrono for the calendar
 * arithmetic and localtime_r for the device's time zone. Now and FromUnixSeconds go through
 * FromTm, and that, like the text parser, goes through FromCivil, which does the validation. The
 * getters work the other way, splitting the ticks into a day number and then a civil date.
 */
#include "gamedata/LocalDateTime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace GameData {

namespace {
namespace chr = std::chrono;

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t DAYS_TO_UNIX_EPOCH = 719'162;

std::int64_t DayNumber(std::int64_t ticks) {
    return ticks / LocalDateTime::TICKS_PER_DAY;
}

// chrono counts days from 1970, so the offset is taken off first: day number 719162 becomes day 0,
// which is 1970-01-01.
chr::year_month_day Civil(std::int64_t ticks) {
    return chr::year_month_day{chr::sys_days{chr::days{DayNumber(ticks) - DAYS_TO_UNIX_EPOCH}}};
}

LocalDateTime FromTm(const std::tm& tm, std::int64_t subSecondTicks) {
    // tm_year counts from 1900 and tm_mon from 0. A leap second arrives as 60, which FromCivil
    // would reject, so it is held at 59.
    const auto date = LocalDateTime::FromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                               tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59));
    return date ? date->AddTicks(subSecondTicks) : LocalDateTime::MinValue();
}
}  // namespace

std::optional<LocalDateTime> LocalDateTime::FromCivil(int year, int month, int day, int hour,
                                                      int minute, int second) {
    // Checked before the chrono types are built, as month and day keep only small values and an
    // oversized number could turn into a valid one.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                  chr::day{static_cast<unsigned>(day)}};
    // Catches days the month does not have, such as 31/02, or 29/02 outside a leap year.
    if (!ymd.ok()) {
        return std::nullopt;
    }
    // For 1970-01-02 chrono gives 1, so days is 719163.
    const std::int64_t days = chr::sys_days{ymd}.time_since_epoch().count() + DAYS_TO_UNIX_EPOCH;
    const std::int64_t seconds =
        static_cast<std::int64_t>(hour) * 3600 + std::int64_t{minute} * 60 + second;
    return LocalDateTime(days * TICKS_PER_DAY + seconds * TICKS_PER_SECOND);
}

LocalDateTime LocalDateTime::Now() {
    const auto now = chr::system_clock::now();
    const auto sinceEpoch = now.time_since_epoch();
    // floor rounds down even before 1970, so the remainder is never negative and can be added as
    // ticks.
    const auto seconds = chr::floor<chr::seconds>(sinceEpoch);
    const auto subTicks =
        chr::duration_cast<chr::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch -
                                                                                   seconds)
            .count();
    const std::time_t t = static_cast<std::time_t>(seconds.count());
    std::tm tm{};
    localtime_r(&t, &tm);
    return FromTm(tm, subTicks);
}

LocalDateTime LocalDateTime::FromUnixSeconds(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // localtime_r returns null when the year does not fit in tm; the result is then the minimum
    // date.
    if (localtime_r(&t, &tm) == nullptr) {
        return MinValue();
    }
    return FromTm(tm, 0);
}

std::optional<LocalDateTime> LocalDateTime::ParseDayMonthYear(std::string_view text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') {
        return std::nullopt;
    }
    // Accepts digits only and returns -1 for anything else, so signs and spaces are refused.
    const auto number = [&text](std::size_t from, std::size_t count) -> int {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return -1;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const int day = number(0, 2);
    const int month = number(3, 2);
    const int year = number(6, 4);
    if (day < 0 || month < 0 || year < 0) {
        return std::nullopt;
    }
    // "05/03/2024" arrives as 2024, 3, 5. Values such as month 13 or day 00 pass the digit test
    // and are turned down here.
    return FromCivil(year, month, day);
}

int LocalDateTime::Year() const {
    return static_cast<int>(Civil(ticks_).year());
}
int LocalDateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(Civil(ticks_).month()));
}
int LocalDateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(Civil(ticks_).day()));
}

// Day number 0 gives 1, Monday. 1970-01-01 is 719162: adding 1 and taking the remainder by 7
// leaves 4, Thursday.
int LocalDateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((DayNumber(ticks_) + 1) % 7);
}

int LocalDateTime::DayOfYear() const {
    // Dereferenced below without a test, which holds for years 1 to 9999, where the first of
    // January exists.
    const auto jan1 = FromCivil(Year(), 1, 1);
    // The first of February lies 31 days after the first of January, so it gives 32.
    return static_cast<int>(DayNumber(ticks_) - DayNumber(jan1->ticks_)) + 1;
}

std::string LocalDateTime::FormatDayMonthYear() const {
    // Ten characters and the terminator fit for years up to 9999.
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", Day(), Month(), Year());
    return text;
}

}  // namespace GameData
