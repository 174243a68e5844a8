/*
 * Turns login state into a repeating timer: a player's arrival starts it, a null player stops it,
 * and each tick asks the shell for one time record. Between ticks LateUpdate latches a touch into
 * active, which the tick reports and then clears.
 */
#include "backend/AWSStatistics.h"

#include "backend/AWSShell.h"
#include "framework/RequiredWires.h"

namespace {
using PlayerDelegate = DelegateGeneric<std::shared_ptr<NuvBackend::NuvPlayer>>;
}

void AWSStatistics::Awake() {
    RegisterOperation(INFORM_FUNC, [this] { InformActive(); });
}

void AWSStatistics::OnEnable() {
    RequireWires("AWSStatistics", {{"awsObj", awsObj}});
    if (nuvPlayerObj) {
        subscriptions_.Add(nuvPlayerObj->ValueSet,
                           PlayerDelegate::Bind<&AWSStatistics::OnPlayerLogged>(this));
    }
}

void AWSStatistics::OnDisable() {
    subscriptions_.Clear();
}

void AWSStatistics::OnPlayerLogged(const std::shared_ptr<NuvBackend::NuvPlayer>& player) {
    if (!player) {
        logged = false;
        CancelInvoke(INFORM_FUNC);
        return;
    }
    logged = true;
    if (!IsInvoking(INFORM_FUNC)) {
        InvokeRepeating(INFORM_FUNC, static_cast<float>(ACTIVE_TIME),
                        static_cast<float>(ACTIVE_TIME));
    }
}

void AWSStatistics::LateUpdate() {
    if (logged && !active && touching && touching()) {
        active = true;
    }
}

// An early return leaves active as it is, so a touch made while the shell, state or city is
// missing still counts in the next record that goes out.
void AWSStatistics::InformActive() {
    const auto shell = awsObj ? awsObj->Value() : nullptr;
    if (!shell || !state || !city || state->Value().empty() || city->Value().empty()) {
        return;
    }
    shell->SaveTimeAsync(ACTIVE_TIME, active, state->Value(), city->Value());
    active = false;
}
