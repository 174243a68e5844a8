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

}  // namespace AwsApi::Questions
