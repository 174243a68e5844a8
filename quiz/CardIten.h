#pragma once
// One picture card of a cards question: its picture (read and decoded off the main
// thread), the on/off toggle with its check mark, and the mark shown on a card that
// was judged wrong.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "framework/Subscriptions.h"
#include "quiz/CardsPictureLoader.h"
#include "quiz/PictureRegistry.h"
#include "quiz/Questions.h"
#include "quiz/QuizViews.h"

namespace UI {
class UIAnimatorControl;
}

namespace Quiz {

// The card's on/off control. The check mark shows only while the toggle is on and
// the mark is allowed; a card marked wrong hides it in favour of the feedback.
class ToggleView {
public:
    virtual ~ToggleView() = default;
    virtual void SetOn(bool on) = 0;
    virtual bool IsOn() const = 0;
    virtual void SetCheckmarkAllowed(bool allowed) = 0;
    virtual void SetInteractable(bool interactable) = 0;
};

class CardIten : public engine::Component {
public:
    PictureView* image = nullptr;
    // The caption; the cards presenter never shows it.
    engine::SceneObject* cardName = nullptr;
    ToggleView* toggle = nullptr;
    UI::UIAnimatorControl* feedback = nullptr;
    std::shared_ptr<DecodedPicture> loadedTexture;
    std::string filePath;
    std::shared_ptr<ImagePathHolder> imagePath;
    bool isCorrect = false;
    // Decodes the file bytes; shared with the workers, so it must be thread-safe.
    std::shared_ptr<const PictureDecoder> decoder;
    // The question the card belongs to, for the warning about a picture that cannot be shown.
    std::string questionId;

    void Configure(const AwsApi::Questions::Card& card, bool showText);
    void SetOn(bool isOn);
    bool IsOn() const { return toggle && toggle->IsOn(); }
    bool IsCorrect() const;
    void ToggleEnable(bool setEnable);
    void ShowFeedback(bool show);
    void LoadImageLocal(const std::string& path);

    // Picture loads still running, and a wait for all of them (tests, teardown).
    std::size_t PendingLoads() const { return loader_.Pending(); }
    void WaitForLoads() { loader_.Reap(true); }
    bool feedbackShown() const { return feedbackShown_; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowLoaded(const CardsPictureLoader::Result& loaded);
    void ClearPicture();
    void ForgetHolder();

    bool feedbackShown_ = false;
    CardsPictureLoader loader_;
    // The wait for the configured card's picture: it lasts from Configure to the next
    // one, not from enable to disable, so that a card set up while its page is hidden
    // still shows its picture when it arrives.
    Subscriptions pictureWait_;
};

}  // namespace Quiz
