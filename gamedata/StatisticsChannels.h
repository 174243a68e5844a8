#pragma once
// The player's statistics: totals and averages over every quiz, per category, and the
// positions of the shared "General" entry. Kept by the statistics, saved in the save,
// sent after every quiz; one owner holds them like the other channel groups.
#include <vector>

#include "framework/Variables.h"

namespace GameData {

struct StatisticsChannels {
    struct Category {
        IntVar answered, correct;
        FloatVar relative;
    };
    // The question tables' category names.
    static constexpr const char* DISCERNMENT = "Discernimento";
    static constexpr const char* OBSERVATION = "Observação";
    static constexpr const char* MEMORY = "Memória";

    IntVar answered, correct;
    FloatVar correctRelative, totalTime, answeredTime, relativeTime, totalPoints, gotPoints,
        relativePoints;
    Category discernment, observation, memory;
    std::vector<FloatVar> general = std::vector<FloatVar>(6);
};

}  // namespace GameData
