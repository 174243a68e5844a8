/*
 * Formats, checks, normalizes and parses decimal numbers as text, with to_chars and from_chars so
 * that the locale plays no part. Split is the core: it breaks a text into sign, significant digits
 * and a decimal exponent, from which NormalizeNumber writes plain notation. The floating-point
 * formatters and ParseInteger build on that form, while IsNumberText is a separate scan that
 * allocates nothing.
 */
#include "dynamo/Number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace dynamo {

std::string FormatNumber(std::int64_t value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string FormatNumber(double value) {
    if (!std::isfinite(value)) {
        // DynamoDB has no infinity or NaN; 0 keeps the item writable.
        return "0";
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars may choose scientific notation, such as 1e+25; normalizing spells it out as plain
    // digits.
    return NormalizeNumber(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

std::string FormatNumber(float value) {
    if (!std::isfinite(value)) {
        return "0";
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return NormalizeNumber(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

struct Decimal {
    bool negative = false;
    std::string digits;      // significant digits, no leading zeros
    long long exponent = 0;  // value = 0.digits * 10^exponent
};

// Gathers the digits on both sides of the point, then trims zeros and moves the exponent to match.
// For 0.050 the digits are 0050 with the point after 1; dropping two leading zeros gives exponent
// -1, and dropping the trailing one leaves 5, so the value is 0.5 * 10^-1. Returns nullopt if
// there is no digit or something is left over.
std::optional<Decimal> Split(std::string_view text) {
    std::size_t i = 0;
    Decimal d;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        d.negative = text[i] == '-';
        ++i;
    }
    std::string intPart;
    std::string fracPart;
    bool any = false;
    while (i < text.size() && IsDigit(text[i])) {
        intPart += text[i++];
        any = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            fracPart += text[i++];
            any = true;
        }
    }
    if (!any) {
        return std::nullopt;
    }
    long long exp = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            expNegative = text[i] == '-';
            ++i;
        }
        if (i >= text.size()) {
            return std::nullopt;
        }
        while (i < text.size() && IsDigit(text[i])) {
            // Stops growing at six digits, so a very long exponent cannot overflow; the remaining
            // digits are still consumed. The capped value lies far outside what NormalizeNumber
            // expands.
            if (exp < 100000) {
                exp = exp * 10 + (text[i] - '0');
            }
            ++i;
        }
        if (expNegative) {
            exp = -exp;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    std::string all = intPart + fracPart;
    long long pointPos = static_cast<long long>(intPart.size()) + exp;
    std::size_t lead = 0;
    while (lead < all.size() && all[lead] == '0') {
        ++lead;
    }
    all.erase(0, lead);
    pointPos -= static_cast<long long>(lead);
    while (!all.empty() && all.back() == '0') {
        all.pop_back();
    }
    if (all.empty()) {
        // A fresh Decimal drops the sign, so -0.0 becomes plain zero.
        return Decimal{};
    }
    d.digits = std::move(all);
    d.exponent = pointPos;
    return d;
}
}  // namespace

bool IsNumberText(std::string_view text) {
    // A plain scan: this runs for every number of every item read.
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && text[i] == '-') {
        ++i;
    }
    bool digits = false;
    while (i < n && IsDigit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits) {
        return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        bool expDigits = false;
        while (i < n && IsDigit(text[i])) {
            ++i;
            expDigits = true;
        }
        if (!expDigits) {
            return false;
        }
    }
    return i == n;
}

// Zeros at either end do not count: 1200 and 0.0012 both have 2. Zero itself and text that is no
// number give 0.
int SignificantDigits(std::string_view text) {
    auto d = Split(text);
    return d ? static_cast<int>(d->digits.size()) : 0;
}

std::string NormalizeNumber(std::string_view text) {
    auto d = Split(text);
    if (!d) {
        return std::string(text);
    }
    if (d->digits.empty()) {
        return "0";
    }
    // The bound also limits the padding below, so a short text with a huge exponent cannot ask for
    // an enormous string.
    if (d->exponent > 200 || d->exponent < -200) {
        // Out of DynamoDB's range anyway; keep the caller's text for the error.
        return std::string(text);
    }
    std::string out;
    if (d->negative) {
        out += '-';
    }
    const auto n = static_cast<long long>(d->digits.size());
    // The exponent says where the point falls among the digits. With digits 125, exponent -1 gives
    // 0.0125, 5 gives 12500 and 2 gives 12.5.
    if (d->exponent <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d->exponent), '0');
        out += d->digits;
    } else if (d->exponent >= n) {
        out += d->digits;
        out.append(static_cast<std::size_t>(d->exponent - n), '0');
    } else {
        out += d->digits.substr(0, static_cast<std::size_t>(d->exponent));
        out += '.';
        out += d->digits.substr(static_cast<std::size_t>(d->exponent));
    }
    return out;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
    std::int64_t value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check matters: from_chars reads 1 from 1E+2 and reports success. Such text goes on
    // to the normalized form, 100, and is parsed again.
    if (result.ec == std::errc() && result.ptr == text.data() + text.size()) {
        return value;
    }
    if (!IsNumberText(text)) {
        return std::nullopt;
    }
    std::string normal = NormalizeNumber(text);
    // Normalizing removes trailing zeros, so a point that remains means a real fraction: 5.0 has
    // become 5, but 5.5 keeps its point.
    if (normal.find('.') != std::string::npos) {
        return std::nullopt;
    }
    result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec == std::errc() && result.ptr == normal.data() + normal.size()) {
        return value;
    }
    return std::nullopt;
}

std::optional<double> ParseDouble(std::string_view text) {
    // Needed before from_chars, which would also accept words such as inf and nan.
    if (!IsNumberText(text)) {
        return std::nullopt;
    }
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc() && result.ptr == text.data() + text.size()) {
        return value;
    }
    if (result.ec == std::errc::result_out_of_range) {
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace dynamo
