#pragma once
// Decimal text for DynamoDB numbers, written and read without the process locale
// (a pt-BR locale must never turn 0.5 into "0,5").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dynamo {

std::string FormatNumber(std::int64_t value);
// The shortest text that reads back as the same value.
std::string FormatNumber(double value);
std::string FormatNumber(float value);

// -?digits[.digits][(e|E)[+-]digits], or .digits; what DynamoDB accepts as N.
bool IsNumberText(std::string_view text);

// DynamoDB's canonical form: no exponent, no leading or trailing zeros, "0" for
// zero. Returns the text unchanged when it is not a number.
std::string NormalizeNumber(std::string_view text);
// Number of significant digits (DynamoDB allows 38).
int SignificantDigits(std::string_view text);

// Whole numbers; also accepts integral texts such as "5.0" or "1E+2".
std::optional<std::int64_t> ParseInteger(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace dynamo
