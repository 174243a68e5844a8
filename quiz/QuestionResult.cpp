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
    const double scaled = std::round(std::fabs(static_cast<double>(value)) * scale);
    char digits[64];
    auto [end, ec] =
        std::to_chars(digits, digits + sizeof digits, scaled, std::chars_format::fixed, 0);
    std::string text = ec == std::errc() ? std::string(digits, end) : std::string("0");
    if (static_cast<int>(text.size()) <= decimals) {
        text.insert(0, static_cast<std::size_t>(decimals + 1) - text.size(), '0');
    }
    if (decimals > 0) {
        text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
    }
    if (value < 0 && scaled != 0) {
        text.insert(0, "-");
    }
    return text;
}

std::string QuestionResult::ToString() const {
    std::string text;
    text.reserve(128);
    text += "\"result\":\"";
    text += TypeName(Result);
    text += "\",";
    text += "\"totalTime\":" + FormatFixed(TotalTime, 2) + ",";
    text += "\"tileLeft\":" + FormatFixed(TimeLeft, 2) + ",";
    text += "\"relativeTime\":" + FormatFixed(RelativeTime, 2) + ",";
    text += "\"points\":" + FormatFixed(Points, 1) + ",";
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
            if (!r) {
                continue;
            }
            ++answered;
            if (r->Result == QuestionResult::Type::Correct) {
                ++correct;
            }
            sumTime += r->TotalTime;
            sumLeft += r->TimeLeft;
            sumPoints += r->Points;
        }
    }
    // An empty quiz has no share of right answers; 0 keeps the text well formed.
    const float percentage =
        answered == 0 ? 0.0f : static_cast<float>(correct) / static_cast<float>(answered);
    std::string text = "{";
    text += "\"answered\":" + std::to_string(answered) + ",";
    text += "\"correct\":" + std::to_string(correct) + ",";
    text += "\"percentage\":" + FormatFixed(percentage, 2) + ",";
    text += "\"totalTime\":" + FormatFixed(sumTime, 2) + ",";
    text += "\"timeLeft\":" + FormatFixed(sumLeft, 2) + ",";
    text += "\"points\":" + FormatFixed(sumPoints, 2) + ",";
    text += "}";
    return text;
}

}  // namespace Quiz
