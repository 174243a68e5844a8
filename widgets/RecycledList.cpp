/*
 * Maps a window of item indexes onto a fixed pool of rows. SetCount sizes the content, grows the
 * pool and binds all slots; afterwards LateUpdate compares the scroll offset with the one last
 * bound and rebinds just the slots whose item changed. rows_ and bound_ run in parallel, one entry
 * per slot.
 */
#include "widgets/RecycledList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UINode.h"

namespace UI {

float RecycledList::viewportHeight() const {
    const auto* v = scroll ? scroll->gameObject().GetComponent<engine::ui::UINode>() : nullptr;
    return v ? v->size().y : 0.0f;
}

// Call this once the wiring, makeRow and rowHeight are set, and again if the viewport grows,
// because the pool is enlarged nowhere else.
void RecycledList::SetCount(std::size_t n) {
    count_ = n;
    if (content) {
        const engine::Vector2 size = content->size();
        content->SetSize({size.x, static_cast<float>(n) * rowHeight});
    }
    GrowPool();
    Bind(true);
}

void RecycledList::Refresh() {
    Bind(true);
}

void RecycledList::GrowPool() {
    if (!content || !makeRow || rowHeight <= 0) {
        return;
    }
    // One row more than fits, for the one half in view at each edge.
    const auto wanted = static_cast<std::size_t>(std::ceil(viewportHeight() / rowHeight)) + 1;
    while (rows_.size() < wanted) {
        rows_.push_back(&makeRow(content->gameObject(), rows_.size()));
        // count_ + 1 marks an empty slot: it equals no valid index, and BoundIndex reports it as
        // count_.
        bound_.push_back(count_ + 1);
    }
}

std::size_t RecycledList::FirstOnView() const {
    const float offset = scroll ? scroll->offset() : 0.0f;
    if (rowHeight <= 0) {
        return 0;
    }
    // A negative offset is raised to 0 first, as converting a negative float to an unsigned type
    // is undefined.
    return std::min(count_, static_cast<std::size_t>(std::max(0.0f, offset) / rowHeight));
}

std::size_t RecycledList::EndOnView() const {
    const float offset = scroll ? scroll->offset() : 0.0f;
    if (rowHeight <= 0) {
        return 0;
    }
    const float bottom = std::max(0.0f, offset) + viewportHeight();
    // The end is exclusive: offset 90, viewport 500 and rows of 96 give ceil(590 / 96) = 7, so
    // items 0 to 6 are on view.
    return std::min(count_, static_cast<std::size_t>(std::ceil(bottom / rowHeight)));
}

std::size_t RecycledList::BoundIndex(std::size_t slot) const {
    return slot < bound_.size() && bound_[slot] < count_ ? bound_[slot] : count_;
}

engine::SceneObject* RecycledList::Row(std::size_t slot) const {
    return slot < rows_.size() ? rows_[slot] : nullptr;
}

void RecycledList::Bind(bool force) {
    if (rows_.empty()) {
        return;
    }
    lastOffset_ = scroll ? scroll->offset() : 0.0f;
    const std::size_t pool = rows_.size();
    const std::size_t first = FirstOnView();
    // Item i always goes to slot i % pool, so a scroll by one row rebinds one row.
    for (std::size_t k = 0; k < pool; ++k) {
        const std::size_t index = first + k;
        // With a pool of 4 and first 5, items 5 to 8 take slots 1, 2, 3, 0; at first 6 just item 9
        // is new, in slot 1.
        const std::size_t slot = index % pool;
        engine::SceneObject* row = rows_[slot];
        if (index >= count_) {
            row->SetActive(false);
            bound_[slot] = count_ + 1;
            continue;
        }
        // Refresh needs the forced path: its indexes are unchanged while the items behind them are
        // not.
        if (!force && bound_[slot] == index) {
            continue;
        }
        bound_[slot] = index;
        if (auto* node = row->GetComponent<engine::ui::UINode>()) {
            const engine::Vector2 size = node->size();
            node->Place(0, static_cast<float>(index) * rowHeight, size.x, size.y);
        }
        row->SetActive(true);
        if (bindRow) {
            bindRow(slot, index);
        }
    }
}

void RecycledList::LateUpdate() {
    if (scroll && scroll->offset() != lastOffset_) {
        Bind(false);
    }
}

}  // namespace UI
