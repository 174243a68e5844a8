#pragma once
// Presenter of a multiple-choice question with a picture. The picture comes from
// the device's picture cache; it is read and decoded on a worker thread and shown
// on the main thread the frame after, so the play screen never stalls on it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/Subscriptions.h"
#include "quiz/PictureRegistry.h"
#include "quiz/QuestionBaseUI.h"
#include "quiz/QuestionButton.h"
#include "quiz/QuizViews.h"

namespace Quiz {

class ImageObjective : public QuestionBaseUI {
public:
    // The picture display and its aspect keeper, as one widget binding.
    PictureView* image = nullptr;
    TextView* question = nullptr;
    std::vector<QuestionButton*> buttons;
    std::shared_ptr<ImagePathHolder> imagePath;
    std::shared_ptr<DecodedPicture> loadedTexture;
    std::string filePath;
    std::int32_t correctIndex = 0;
    // Decodes the file bytes; shared with the workers, so it must be thread-safe.
    std::shared_ptr<const PictureDecoder> decoder;

    ImageObjective() { questionTime = 40; }
    ~ImageObjective() override;

    void InitQuestion(const AwsApi::Questions::QuestionPtr& config) override;
    void OnButton(QuestionButton* button, std::intptr_t dataPtr);
    void EnableButtons(bool setEnable);
    void LoadImageLocal(const std::string& path);

    // Picture loads still running on workers.
    std::size_t PendingLoads() const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    struct Loaded;

    static void ThreadLoad(const std::string& path,
                           const std::shared_ptr<const PictureDecoder>& decoder,
                           const std::shared_ptr<Loaded>& out);
    void ShowLoaded(const Loaded& loaded);
    void ClearPicture();
    void ForgetHolder();
    void ReapWorkers(bool wait);

    std::vector<Worker> workers_;
    std::uint64_t loadGeneration_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    // The wait for the question's picture: from InitQuestion to the next one, not from
    // enable to disable, so that a question set up before its page shows still gets it.
    Subscriptions pictureWait_;
};

}  // namespace Quiz
