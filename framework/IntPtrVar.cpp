/*
 * Issues handles that are unique across threads, starting at 1 because 0 means empty.
 */
#include "framework/IntPtrVar.h"

#include <atomic>

std::intptr_t IntPtrVar::NextHandle() {
    static std::atomic<std::intptr_t> next{1};
    return next.fetch_add(1);
}
