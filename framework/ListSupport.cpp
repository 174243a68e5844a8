/*
 * Gives each thread its own generator, built on first use and seeded from random_device and the
 * clock.
 */
#include "framework/ListSupport.h"

#include <chrono>

std::mt19937_64& ListSupport::Generator() {
    thread_local std::mt19937_64 rng = [] {
        std::random_device device;
        const auto now =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        // seed_seq keeps 32-bit words, so the clock value goes in as two halves.
        std::seed_seq seq{device(), device(), static_cast<unsigned>(now),
                          static_cast<unsigned>(now >> 32)};
        return std::mt19937_64(seq);
    }();
    return rng;
}
