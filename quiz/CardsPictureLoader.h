#pragma once
// Reads and decodes a card's picture on a worker thread and hands the result to the
// main thread. Every load carries the token of the configuration that asked for it:
// a worker that finishes after its slot was set up for another card, or after the
// slot is gone, delivers nothing.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "quiz/QuizViews.h"

namespace engine {
class MainThreadQueue;
}

namespace Quiz {

class CardsPictureLoader {
public:
    struct Result {
        std::string path;
        bool found = false;  // the file was there and was read
        std::shared_ptr<DecodedPicture> picture;
    };
    using Done = std::function<void(const Result&)>;

    CardsPictureLoader() = default;
    CardsPictureLoader(const CardsPictureLoader&) = delete;
    CardsPictureLoader& operator=(const CardsPictureLoader&) = delete;
    // Waits for the workers still reading; their results are dropped.
    ~CardsPictureLoader();

    // A new configuration: loads started before it deliver nothing.
    void NewToken() { ++token_; }
    std::uint64_t token() const { return token_; }

    // Reads `path` on a worker; `done` runs on the main thread (through `queue`) if the
    // token is still the current one then.
    void Load(const std::string& path, const std::shared_ptr<const PictureDecoder>& decoder,
              engine::MainThreadQueue& queue, Done done);

    // Joins the workers that have finished (all of them when `wait`).
    void Reap(bool wait);
    std::size_t Pending() const;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    static Result Read(const std::string& path, const PictureDecoder* decoder);

    std::vector<Worker> workers_;
    std::uint64_t token_ = 0;
    // Expires with the loader, so a result posted for a loader that is gone is dropped.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Quiz
