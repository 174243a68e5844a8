/*
 * Shows one card's picture and judges its toggle. Configure resets the card, then loads the
 * picture at once if its holder already has a path, or else waits for the holder's ValueChange.
 * Both ways go through LoadImageLocal, whose loader hands the result to ShowLoaded. Update reaps
 * loads without waiting for those still running.
 */
#include "quiz/CardIten.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "widgets/UIAnimatorControl.h"

namespace Quiz {

// The wait is dropped first, so no late path can start another load; then running loads are waited
// for, since their callback captures this card.
void CardIten::OnDestroy() {
    ForgetHolder();
    loader_.Reap(true);
}

void CardIten::ForgetHolder() {
    pictureWait_.Clear();
}

void CardIten::Configure(const AwsApi::Questions::Card& card, bool showText) {
    isCorrect = card.IsCorrect;
    if (cardName) {
        cardName->SetActive(showText);
    }
    // A picture still on its way for the last card must not land on this one.
    loader_.NewToken();
    ClearPicture();
    ForgetHolder();
    const std::string uri = card.ImageUri.value_or(std::string());
    PictureRegistry* registry = PictureRegistry::Current();
    imagePath = registry && !uri.empty() ? registry->GetImagePath(uri) : nullptr;
    // With no registry or no URI, an empty holder keeps imagePath non-null and the card blank.
    if (!imagePath) {
        imagePath = std::make_shared<ImagePathHolder>();
    }
    if (imagePath->Value().empty()) {
        pictureWait_.Add(imagePath->ValueChange,
                         Delegate<std::string>::Bind<&CardIten::LoadImageLocal>(this));
    } else {
        LoadImageLocal(imagePath->Value());
    }
    if (toggle) {
        toggle->SetCheckmarkAllowed(false);
    }
    ShowFeedback(false);
}

void CardIten::SetOn(bool isOn) {
    if (toggle) {
        toggle->SetOn(isOn);
    }
}

// A right card left off is as wrong as a wrong card left on.
bool CardIten::IsCorrect() const {
    return IsOn() == isCorrect;
}

void CardIten::ToggleEnable(bool setEnable) {
    if (!toggle) {
        return;
    }
    // Disabling leaves the check mark alone, so the player's choice stays visible.
    if (setEnable) {
        toggle->SetCheckmarkAllowed(true);
    }
    toggle->SetInteractable(setEnable);
}

void CardIten::ShowFeedback(bool show) {
    if (show && toggle) {
        toggle->SetCheckmarkAllowed(false);
    }
    feedbackShown_ = show;
    if (feedback) {
        feedback->Show(show);
    }
}

void CardIten::LoadImageLocal(const std::string& path) {
    ForgetHolder();
    filePath = path;
    loader_.Load(path, decoder, world().mainThread(),
                 [this](const CardsPictureLoader::Result& r) { ShowLoaded(r); });
}

void CardIten::ShowLoaded(const CardsPictureLoader::Result& loaded) {
    if (!loaded.found) {
        ClearPicture();
        return;
    }
    // Empty sizes are refused here because the aspect ratio below divides by the height.
    if (!loaded.picture || loaded.picture->Width() <= 0 || loaded.picture->Height() <= 0) {
        engine::Log::Warning("Question " + questionId +
                             " has a card picture that cannot be shown: " + loaded.path);
        ClearPicture();
        return;
    }
    loadedTexture = loaded.picture;
    if (image) {
        image->ShowPicture(loadedTexture);
        image->SetAspectRatio(static_cast<float>(loadedTexture->Width()) /
                              static_cast<float>(loadedTexture->Height()));
    }
}

void CardIten::ClearPicture() {
    loadedTexture.reset();
    if (image) {
        image->ShowPicture(nullptr);
    }
}

void CardIten::Update() {
    loader_.Reap(false);
}

}  // namespace Quiz
