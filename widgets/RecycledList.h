#pragma once
// A vertical list of any length drawn with a screen's worth of rows: the rows are
// made once and, as the list scrolls, each takes the item that comes into its
// place, so a list of 100,000 entries costs no more per frame than one of ten and
// no entry is left out.
#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class ScrollList;
class UINode;
}  // namespace engine::ui

namespace UI {

class RecycledList : public engine::Component {
public:
    // The scroll list on the viewport, and the content node it moves.
    engine::ui::ScrollList* scroll = nullptr;
    engine::ui::UINode* content = nullptr;
    float rowHeight = 96;
    // Makes the row for pool slot `slot` under `content` (its size is set here).
    std::function<engine::SceneObject&(engine::SceneObject& content, std::size_t slot)> makeRow;
    // Shows item `index` on the row of `slot`.
    std::function<void(std::size_t slot, std::size_t index)> bindRow;

    // A new length: the content grows to hold every item and the rows are bound again.
    void SetCount(std::size_t n);
    std::size_t count() const { return count_; }
    // Binds every shown row again (the items changed, not their number).
    void Refresh();
    // The items whose rows lie at least partly in the viewport.
    std::size_t FirstOnView() const;
    std::size_t EndOnView() const;
    bool OnView(std::size_t index) const { return index >= FirstOnView() && index < EndOnView(); }
    std::size_t poolSize() const { return rows_.size(); }
    // The item a slot shows, or count() when the slot is hidden.
    std::size_t BoundIndex(std::size_t slot) const;
    engine::SceneObject* Row(std::size_t slot) const;

protected:
    void LateUpdate() override;

private:
    void GrowPool();
    void Bind(bool force);
    float viewportHeight() const;

    std::size_t count_ = 0;
    std::vector<engine::SceneObject*> rows_;
    std::vector<std::size_t> bound_;
    float lastOffset_ = -1;
};

}  // namespace UI
