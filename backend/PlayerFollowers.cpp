#include "backend/PlayerFollowers.h"

void PlayerFollowers::OnPlayer(const std::shared_ptr<NuvBackend::NuvPlayer>& player) {
    reportActivity(player);
    restoreSave(player);
    prepareQuiz(player);
}

void PlayerFollowers::OnEnable() {
    if (nuvPlayerObj) {
        nuvPlayerObj->ValueSet.Subscribe(
            DelegateGeneric<std::shared_ptr<NuvBackend::NuvPlayer>>::Bind<
                &PlayerFollowers::OnPlayer>(this));
    }
}

void PlayerFollowers::OnDisable() {
    if (nuvPlayerObj) {
        nuvPlayerObj->ValueSet.Unsubscribe(
            DelegateGeneric<std::shared_ptr<NuvBackend::NuvPlayer>>::Bind<
                &PlayerFollowers::OnPlayer>(this));
    }
}
