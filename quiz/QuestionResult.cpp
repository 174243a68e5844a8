/*
 * Turns the results of single questions and of a whole quiz into text. Both ToString methods pass
 * their times and points through FormatFixed, so the number format is decided in one place. The
 * quiz text is summed afresh from the list at each call, so it reflects what the list holds at
 * that moment.
 */
#include "quiz/QuestionResult.h"

#include <charconv>
#include <cmath>

namespace Quiz {

const char* TypeName(QuestionResult::Type type) {
    switch (type) {
        case QuestionResult::Type::Correct:
            return "Correct";
        case QuestionResult::Type::Incorrect:
            return "Incorrect";
        case QuestionResult::Type::TimeOut:
            return "TimeOut";
        case QuestionResult::Type::SystemError:
            return "SystemError";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "SystemError";
}

std::string FormatFixed(float value, int decimals) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    if (decimals < 0) {
        decimals = 0;
    }
    // A float has 24 significant bits, so scaling by up to 10^9 in a double is exact
    // and the rounding below sees the true value.
    double scale = 1;
    for (int i = 0; i < decimals && i < 9; ++i) {
        scale *= 10;
    }
    // Rounding the magnitude leaves the sign for later: 0.125 with two decimals becomes 12.5, then
    // 13, and ends as "0.13".
    const double scaled = std::round(std::fabs(static_cast<double>(value)) * scale);
    char digits[64];
    auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, scaled, std::chars_format::fixed, 0);
    const std::string digitsText = ec == std::errc() ? std::string(digits, end) : std::string("0");
    // Whole part and `decimals` fraction digits, zero-padded on the left.
    const std::size_t places = static_cast<std::size_t>(decimals);
    // Guarantees at least one digit before the dot: 0.05 with two decimals gives the digits "5",
    // padded to "005" and split into "0.05".
    std::string padded(digitsText.size() <= places ? places + 1 - digitsText.size() : 0, '0');
    padded.append(digitsText);
    std::string text;
    text.reserve(padded.size() + 2);
    // A negative value that rounds to zero loses its sign: -0.001 with two decimals reads "0.00",
    // not "-0.00".
    if (value < 0 && scaled != 0) {
        text.push_back('-');
    }
    text.append(padded, 0, padded.size() - places);
    if (places > 0) {
        text.push_back('.');
        text.append(padded, padded.size() - places, places);
    }
    return text;
}

float QuestionResult::TimeUsed() const {
    const float used = Result == Type::TimeOut ? TotalTime : TotalTime - TimeLeft;
    // A NaN, infinite or negative difference counts as 0, so callers can add the times up without
    // a check.
    return std::isfinite(used) && used > 0 ? used : 0.0f;
}

// Gives the bare members without enclosing braces; a missing question or id leaves questionID as
// an empty text.
std::string QuestionResult::ToString() const {
    std::string text;
    text.reserve(128);
    text += "\"result\":\"";
    text += TypeName(Result);
    text += "\",";
    text.append("\"totalTime\":").append(FormatFixed(TotalTime, 2)).append(",");
    text.append("\"tileLeft\":").append(FormatFixed(TimeLeft, 2)).append(",");
    text.append("\"relativeTime\":").append(FormatFixed(RelativeTime, 2)).append(",");
    text.append("\"points\":").append(FormatFixed(Points, 1)).append(",");
    text += "\"questionID\":\"";
    if (Question && Question->Id) {
        text += *Question->Id;
    }
    text += "\"";
    return text;
}

std::string QuizResult::ToString() const {
    int answered = 0;
    int correct = 0;
    float sumTime = 0;
    float sumLeft = 0;
    float sumPoints = 0;
    if (QuestionResults) {
        for (const auto& r : *QuestionResults) {
            // Null entries count neither as answered nor towards the sums, so they do not lower
            // the share of right answers.
            if (!r) {
                continue;
            }
            ++answered;
            if (r->Result == QuestionResult::Type::Correct) {
                ++correct;
            }
            // Adds up the time allowed for each question, not the time the player took.
            sumTime += r->TotalTime;
            sumLeft += r->TimeLeft;
            sumPoints += r->Points;
        }
    }
    // An empty quiz has no share of right answers; 0 keeps the text well formed.
    const float percentage =
        answered == 0 ? 0.0f : static_cast<float>(correct) / static_cast<float>(answered);
    std::string text = "{";
    text.append("\"answered\":").append(std::to_string(answered)).append(",");
    text.append("\"correct\":").append(std::to_string(correct)).append(",");
    text.append("\"percentage\":").append(FormatFixed(percentage, 2)).append(",");
    text.append("\"totalTime\":").append(FormatFixed(sumTime, 2)).append(",");
    text.append("\"timeLeft\":").append(FormatFixed(sumLeft, 2)).append(",");
    text.append("\"points\":").append(FormatFixed(sumPoints, 2)).append(",");
    text += "}";
    return text;
}

}  // namespace Quiz
