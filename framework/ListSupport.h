#pragma once
// In-place Fisher–Yates shuffle of any indexable list. One generator is seeded once
// per thread: seeding from the clock on every call repeats orders within a tick.
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>

class ListSupport {
public:
    template <class List>
    static void Shuffle(List& list) {
        auto& rng = Generator();
        for (std::size_t n = list.size(); n >= 2; --n) {
            std::uniform_int_distribution<std::size_t> pick(0, n - 1);
            const std::size_t k = pick(rng);
            using std::swap;
            swap(list[k], list[n - 1]);
        }
    }

    static std::mt19937_64& Generator();
    // Makes the following shuffles on this thread repeatable.
    static void Seed(std::uint64_t seed) { Generator().seed(seed); }
};
