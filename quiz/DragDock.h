#pragma once
// A place a concept label can be dropped on: a home place, or an answer place under
// one of the two concepts. It knows the concept it belongs to and the label on it.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine::ui {
class UINode;
}

namespace Quiz {

class Draggable;

class DragDock : public engine::Component {
public:
    // The concept the place belongs to (0 or 1); 0 for home places.
    std::int32_t GetValue() const { return value_; }
    void SetValue(std::int32_t value) { value_ = value; }
    // The label on the place, or null.
    Draggable* GetDraggable() const { return draggable_; }
    void SetDraggable(Draggable* draggable) { draggable_ = draggable; }

    // The place's rectangle as it is now (null when the place has none).
    engine::ui::UINode* node() const;

private:
    std::int32_t value_ = 0;
    Draggable* draggable_ = nullptr;
};

}  // namespace Quiz
