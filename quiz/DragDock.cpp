/*
 * Finds the place's UINode afresh on each call, without caching it.
 */
#include "quiz/DragDock.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UINode.h"

namespace Quiz {

engine::ui::UINode* DragDock::node() const {
    return gameObject().GetComponent<engine::ui::UINode>();
}

}  // namespace Quiz
