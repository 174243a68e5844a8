#pragma once
// An insertion sort that keeps equal elements in order and, unlike std::stable_sort,
// never allocates: the lists it sorts each frame are short and nearly sorted.
#include <utility>

namespace engine::render {

template <class It, class Less>
void StableSortSmall(It first, It last, Less less) {
    if (first == last) {
        return;
    }
    for (It i = first + 1; i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        while (j != first && less(value, *(j - 1))) {
            *j = std::move(*(j - 1));
            --j;
        }
        *j = std::move(value);
    }
}

}  // namespace engine::render
