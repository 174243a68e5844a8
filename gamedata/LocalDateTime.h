#pragma once
// A date and time on the player's local calendar, counted in ticks of 100 ns
// since 0001-01-01 00:00:00. Campaign dates are compared and saved in this form,
// so a date never moves when it is read back. The clock is passed in wherever a
// rule depends on "now", which keeps those rules testable.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace GameData {

class LocalDateTime {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_DAY = 86'400 * TICKS_PER_SECOND;

    constexpr LocalDateTime() = default;
    static constexpr LocalDateTime FromTicks(std::int64_t ticks) { return LocalDateTime(ticks); }
    static constexpr LocalDateTime MinValue() { return LocalDateTime(0); }
    // Null when the day does not exist (31/02) or lies outside years 1 to 9999.
    static std::optional<LocalDateTime> FromCivil(int year, int month, int day, int hour = 0,
                                                  int minute = 0, int second = 0);
    // The device's local time now.
    static LocalDateTime Now();
    // Seconds since 1970-01-01 00:00:00 UTC on the device's local calendar.
    static LocalDateTime FromUnixSeconds(std::int64_t seconds);
    // Exactly "dd/MM/yyyy" (two-digit day and month, four-digit year), as midnight.
    static std::optional<LocalDateTime> ParseDayMonthYear(std::string_view text);

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    // 0 = Sunday … 6 = Saturday.
    int DayOfWeek() const;
    // 1 for the first of January.
    int DayOfYear() const;
    LocalDateTime Date() const { return LocalDateTime(ticks_ - ticks_ % TICKS_PER_DAY); }
    LocalDateTime AddDays(int days) const {
        return LocalDateTime(ticks_ + static_cast<std::int64_t>(days) * TICKS_PER_DAY);
    }
    LocalDateTime AddTicks(std::int64_t ticks) const { return LocalDateTime(ticks_ + ticks); }
    // "dd/MM/yyyy".
    std::string FormatDayMonthYear() const;

    friend constexpr auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

private:
    explicit constexpr LocalDateTime(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

}  // namespace GameData
