/*
 * Invokes one GenericEvent chosen by position; a position outside the list or a null entry does
 * nothing.
 */
#include "framework/GenericEvent.h"

#include <algorithm>

void GenericEventList::SetCurrentIndex(int index) {
    if (genericEvents.empty()) {
        return;
    }
    // In a list of three, 7 selects 2 and -4 selects 0.
    currentIndex = std::clamp(index, 0, static_cast<int>(genericEvents.size()) - 1);
    CallCurrentIndex();
}

void GenericEventList::CallCurrentIndex() {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(genericEvents.size())) {
        return;
    }
    if (GenericEvent* e = genericEvents[static_cast<std::size_t>(currentIndex)]) {
        e->Invoke();
    }
}
