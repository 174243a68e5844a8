/*
 * Makes random GUIDs from one shared generator: two 64-bit draws get the version and variant bits
 * and are written out as hexadecimal digits with dashes between the groups.
 */
#include "backend/Guid.h"

#include <cstdint>
#include <mutex>
#include <random>

namespace NuvBackend {

std::string NewGuid() {
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}() ^
                                  (static_cast<std::uint64_t>(std::random_device{}()) << 32)};
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    {
        // All callers share the generator's state, so threads take turns at drawing.
        std::lock_guard lock(mutex);
        a = random();
        b = random();
    }
    a = (a & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
    // The top two bits become 10, so a leading digit f turns into b.
    b = (b & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 15; i >= 0; --i) {
        out += HEX[(a >> (i * 4)) & 0xF];
        if (i == 8 || i == 4) {
            out += '-';
        }
    }
    out += '-';
    for (int i = 15; i >= 0; --i) {
        out += HEX[(b >> (i * 4)) & 0xF];
        if (i == 12) {
            out += '-';
        }
    }
    return out;
}

}  // namespace NuvBackend
