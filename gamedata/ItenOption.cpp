/*
 * Shows one of two objects and remembers which. A pick and a restore both go through Show, but
 * only a pick raises the events, while ActivateAll and DisableAll leave selected alone.
 */
#include "gamedata/ItenOption.h"

#include "engine/core/SceneObject.h"

namespace GameData {

namespace {
void SetShown(engine::SceneObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}
}  // namespace

void ItenOption::Show(int index) {
    selected = index == 1 ? 1 : 0;
    SetShown(option01, selected == 0);
    SetShown(option02, selected == 1);
}

void ItenOption::SelectOption(int index) {
    Show(index);
    // Copied so that a subscriber which changes selected cannot alter the value being raised.
    const int choice = selected;
    OnSelectIndex.Raise(choice);
    onSelect.Invoke();
}

void ItenOption::SelectOptionStatitc(int index) {
    Show(index);
}

void ItenOption::ActivateAll() {
    SetShown(option01, true);
    SetShown(option02, true);
}

void ItenOption::DisableAll() {
    SetShown(option01, false);
    SetShown(option02, false);
}

engine::anim::Animatable* ItenOption::GetCameraTarget() const {
    return cameraTarget ? cameraTarget : transform;
}

}  // namespace GameData
