#pragma once
// Components that turn an IntVar into wired events.
#include "engine/core/Component.h"
#include "framework/SceneEvent.h"
#include "framework/Variables.h"

// Listens from creation to destruction, not just while active.
class IntVarListener : public engine::Component {
public:
    IntVar* intVar = nullptr;
    SceneEvent<int> onSetValue;
    SceneEvent<int> onChangeValue;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSet(const std::int32_t& value) { onSetValue.Invoke(value); }
    void OnChange(const std::int32_t& value) { onChangeValue.Invoke(value); }
};

class IntComparison : public engine::Component {
public:
    std::int32_t aStatic = 0;
    IntVar* aDynamic = nullptr;
    SceneEvent<bool> onEquals;
    SceneEvent<bool> onGreater;
    SceneEvent<bool> onLesser;
    std::int32_t bStatic = 0;
    IntVar* bDynamic = nullptr;

    void Compare();
};
