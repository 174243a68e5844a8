#pragma once
// How many picture cards the cards screen has room for. The question loader refuses
// a question with more, so no card is ever silently left off.
#include <cstddef>

namespace Quiz {

inline constexpr std::size_t CARD_SLOTS = 4;

}  // namespace Quiz
