/*
 * Listens to the player variable only while the component is enabled, and hands each value set to
 * the three delegates one after another within the same call; without nuvPlayerObj no subscription
 * is made.
 */
#include "backend/PlayerFollowers.h"
#include "framework/RequiredWires.h"

void PlayerFollowers::OnPlayer(const std::shared_ptr<NuvBackend::NuvPlayer>& player) {
    reportActivity(player);
    restoreSave(player);
    prepareQuiz(player);
}

void PlayerFollowers::OnEnable() {
    RequireWires("PlayerFollowers", {{"nuvPlayerObj", nuvPlayerObj}});
    if (nuvPlayerObj) {
        subscriptions_.Add(nuvPlayerObj->ValueSet,
                           DelegateGeneric<std::shared_ptr<NuvBackend::NuvPlayer>>::Bind<
                               &PlayerFollowers::OnPlayer>(this));
    }
}

void PlayerFollowers::OnDisable() {
    subscriptions_.Clear();
}
