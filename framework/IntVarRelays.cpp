/*
 * Forwards an IntVar's set and change notifications to scene events, and reports how two integers
 * compare.
 */
#include "framework/IntVarRelays.h"

void IntVarListener::Awake() {
    if (!intVar) {
        return;
    }
    // Sent before subscribing, so listeners start with the current value without waiting for a
    // set.
    onSetValue.Invoke(intVar->Value());
    intVar->ValueSet += DelegateGeneric<std::int32_t>::Bind<&IntVarListener::OnSet>(this);
    intVar->ValueChange += DelegateGeneric<std::int32_t>::Bind<&IntVarListener::OnChange>(this);
}

void IntVarListener::OnDestroy() {
    if (!intVar) {
        return;
    }
    intVar->ValueSet -= DelegateGeneric<std::int32_t>::Bind<&IntVarListener::OnSet>(this);
    intVar->ValueChange -= DelegateGeneric<std::int32_t>::Bind<&IntVarListener::OnChange>(this);
}

void IntComparison::Compare() {
    // A wired variable wins over the static number. Each Compare raises all three events, one with
    // true and two with false.
    const std::int32_t a = aDynamic ? aDynamic->Value() : aStatic;
    const std::int32_t b = bDynamic ? bDynamic->Value() : bStatic;
    onEquals.Invoke(a == b);
    onGreater.Invoke(a > b);
    onLesser.Invoke(a < b);
}
