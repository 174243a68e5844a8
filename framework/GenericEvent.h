#pragma once
// Scene components that let composed wiring call a named group of calls, or the
// group at an index.
#include <vector>

#include "engine/core/Component.h"
#include "framework/SceneEvent.h"

class GenericEvent : public engine::Component {
public:
    SceneEvent<> sceneEvent;
    SceneEvent<> sceneEventOnEnable;
    SceneEvent<> sceneEventOnDisable;

    void Invoke() { sceneEvent.Invoke(); }

protected:
    void OnEnable() override { sceneEventOnEnable.Invoke(); }
    void OnDisable() override { sceneEventOnDisable.Invoke(); }
};

class GenericEventList : public engine::Component {
public:
    std::vector<GenericEvent*> genericEvents;
    int currentIndex = 0;

    void SetCurrentIndex(int index);
    void CallCurrentIndex();
};
