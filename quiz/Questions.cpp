/*
 * Ranks difficulty texts and looks up a concept's text by key.
 */
#include "quiz/Questions.h"

namespace AwsApi::Questions {

int DifficultyRank(const std::optional<std::string>& difficulty) {
    if (!difficulty) {
        return 0;
    }
    if (*difficulty == "Medium") {
        return 1;
    }
    if (*difficulty == "Hard") {
        return 2;
    }
    return 0;
}

const std::string* ConceptValue(const ConceptMap& map, std::string_view key) {
    for (auto it = map.rbegin(); it != map.rend(); ++it) {
        if (it->first == key) {
            // Points into `map`, so it is good only until that list changes or goes away.
            return &it->second;
        }
    }
    return nullptr;
}

}  // namespace AwsApi::Questions
