/*
 * Presents a picture question: text, answer buttons and a picture read from a local file without
 * blocking the main thread. InitQuestion asks the registry for the picture's path and either
 * starts loading or waits for the path to change. LoadImageLocal starts a worker that reads and
 * decodes, then posts the result to the main thread, where ShowLoaded puts it in the frame. A
 * generation number ties each load to its question, so late results are dropped.
 */
#include "quiz/ImageObjective.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "quiz/ChoiceJudge.h"
#include "quiz/Objective.h"
#include "quiz/TextTrim.h"

namespace Quiz {

struct ImageObjective::Loaded {
    std::uint64_t generation = 0;
    std::string path;
    bool found = false;  // the file was there and was read
    std::shared_ptr<DecodedPicture> picture;
};

// Workers hold a raw pointer to this object, so they are joined before its members go; after
// OnDestroy the list is normally empty already.
ImageObjective::~ImageObjective() {
    ReapWorkers(true);
}

void ImageObjective::OnDestroy() {
    // Dropping the subscription first keeps a later path change from starting another load.
    ForgetHolder();
    ReapWorkers(true);
}

void ImageObjective::ForgetHolder() {
    pictureWait_.Clear();
}

void ImageObjective::InitQuestion(const AwsApi::Questions::QuestionPtr& config) {
    // Read before the base call, which may change the state; when it was not idle, nothing after
    // that call runs.
    const bool wasIdle = state == State::Idle;
    QuestionBaseUI::InitQuestion(config);
    if (!wasIdle) {
        return;
    }
    auto record = std::dynamic_pointer_cast<AwsApi::Questions::ImageQuestion>(config);
    if (!record) {
        // A null config or one of another kind becomes an empty record, so the slots are hidden
        // and the faults are reported instead of a null being read.
        record = std::make_shared<AwsApi::Questions::ImageQuestion>();
    }
    RecordCheck check(*record);

    // A picture still on its way for the last question must not land on this one.
    // The last picture itself stays until this one is decoded: no empty frame.
    ForgetHolder();
    // A load started under generation 3 finds 4 here when its result arrives, and ShowLoaded drops
    // it.
    ++loadGeneration_;
    const std::string uri = record->ImageUri.value_or(std::string());
    if (uri.empty()) {
        check.Add("it has no picture address");
        ClearPicture();
    }
    PictureRegistry* registry = PictureRegistry::Current();
    imagePath = registry ? registry->GetImagePath(uri) : std::make_shared<ImagePathHolder>();
    if (!imagePath) {
        imagePath = std::make_shared<ImagePathHolder>();
    }
    if (imagePath->Value().empty()) {
        pictureWait_.Add(imagePath->ValueChange,
                         Delegate<std::string>::Bind<&ImageObjective::LoadImageLocal>(this));
    } else {
        LoadImageLocal(imagePath->Value());
    }

    if (question) {
        question->SetText(TrimWhiteSpace(record->Question.value_or(std::string())));
    }
    const auto answerCount =
        static_cast<std::int32_t>(record->Answers ? record->Answers->size() : 0);
    // With four answers, a CorrectAnswer of 9 becomes index 4, one past the last, so it matches
    // none of them; 0 becomes index 0, which CheckRight reports from the raw number.
    correctIndex = std::clamp(record->CorrectAnswer - 1, 0, answerCount);
    const std::size_t shown = ConfigureAnswerSlots(
        buttons, record->Answers,
        DelegateGeneric<QuestionButton*, std::intptr_t>::Bind<&ImageObjective::OnButton>(this));
    check.CheckText(record->Question);
    check.CheckAnswers(record->Answers);
    // A record without answers has already been reported, so the right answer is not reported as
    // well.
    if (answerCount > 0) {
        check.CheckRight(record->CorrectAnswer, correctIndex, shown);
    }
    check.Report();
}

void ImageObjective::OnButton(QuestionButton* button, std::intptr_t dataPtr) {
    JudgeButton(*this, buttons, correctIndex, button, dataPtr);
}

void ImageObjective::EnableButtons(bool setEnable) {
    for (QuestionButton* b : buttons) {
        if (b) {
            b->SetButtonEnabled(setEnable);
        }
    }
}

void ImageObjective::LoadImageLocal(const std::string& path) {
    // The wait ends with the first path, so a further change of the same holder does not load
    // again.
    ForgetHolder();
    filePath = path;
    ReapWorkers(false);
    auto out = std::make_shared<Loaded>();
    out->generation = loadGeneration_;
    out->path = path;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    // Queue, decoder and generation are taken on the main thread; the shared decoder pointer keeps
    // it alive until the worker is done.
    engine::MainThreadQueue* queue = &world().mainThread();
    std::weak_ptr<int> alive = alive_;
    std::shared_ptr<const PictureDecoder> dec = decoder;
    Worker worker;
    worker.finished = finished;
    worker.thread = std::thread([this, path, dec, out, finished, queue, alive] {
        ThreadLoad(path, dec, out);
        // Posting is the hand-over: the main thread reads `out` only in this call.
        queue->Post([this, out, alive] {
            if (!alive.expired()) {
                ShowLoaded(*out);
            }
        });
        // Set after the post, so joining a finished worker hardly waits. The release pairs with
        // the acquire in ReapWorkers.
        finished->store(true, std::memory_order_release);
    });
    workers_.push_back(std::move(worker));
}

void ImageObjective::ThreadLoad(const std::string& path,
                                const std::shared_ptr<const PictureDecoder>& decoder,
                                const std::shared_ptr<Loaded>& out) {
    std::error_code ec;
    // With the error code, a failing file check returns false instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        return;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // Set before decoding, so ShowLoaded can tell a missing file, which only clears the frame,
    // from an undecodable one, which is also logged.
    out->found = true;
    if (decoder) {
        // An exception leaving the thread function would end the program, so a failed decode
        // becomes a null picture.
        try {
            out->picture = decoder->Decode(bytes);
        } catch (...) {
            out->picture.reset();
        }
    }
}

void ImageObjective::ShowLoaded(const Loaded& loaded) {
    if (loaded.generation != loadGeneration_) {
        return;
    }
    // The last question's picture must not stand in for one that cannot be shown.
    if (!loaded.found) {
        ClearPicture();
        return;
    }
    // The size test also guards the division below: 800 by 600 gives a ratio of about 1.33, while
    // a height of 0 never gets there.
    if (!loaded.picture || loaded.picture->Width() <= 0 || loaded.picture->Height() <= 0) {
        engine::Log::Warning("Question " + (questionConfig ? questionConfig->IdText() : "") +
                             " has a picture that cannot be shown: " + loaded.path);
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

void ImageObjective::ClearPicture() {
    loadedTexture.reset();
    if (image) {
        image->ShowPicture(nullptr);
    }
}

void ImageObjective::Update() {
    ReapWorkers(false);
}

void ImageObjective::ReapWorkers(bool wait) {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (wait || it->finished->load(std::memory_order_acquire)) {
            // Destroying a joinable std::thread terminates the program, so the join must come
            // before the erase. With `wait` set, this blocks until the read is over.
            if (it->thread.joinable()) {
                it->thread.join();
            }
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

// Zero means every result has been posted, not that it has been shown yet.
std::size_t ImageObjective::PendingLoads() const {
    std::size_t n = 0;
    for (const auto& w : workers_) {
        if (!w.finished->load(std::memory_order_acquire)) {
            ++n;
        }
    }
    return n;
}

}  // namespace Quiz
