#pragma once
// The question kinds; each kind's cloud table is named after its kind. Shared by
// the quiz records and the cloud tables, so it stands alone.

namespace NuvBackend {

struct QuestionType {
    static constexpr const char* Objective = "Objective";
    static constexpr const char* Boolean = "Boolean";
    static constexpr const char* Cards = "Cards";
    static constexpr const char* Concept = "Concept";
    static constexpr const char* Image = "Image";
};

}  // namespace NuvBackend
