/*
 * Loads each picture on its own thread and brings the result back through the main thread's queue.
 * Load starts the worker, Read does the file and decoding work there, and the posted call compares
 * the token before it runs `done`. The queue is held by reference, so it must outlive the workers.
 */
#include "quiz/CardsPictureLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/MainThreadQueue.h"

namespace Quiz {

// Expires alive_ before joining, so a result still waiting in the queue is dropped when its turn
// comes.
CardsPictureLoader::~CardsPictureLoader() {
    alive_.reset();
    Reap(true);
}

void CardsPictureLoader::Load(const std::string& path,
                              const std::shared_ptr<const PictureDecoder>& decoder,
                              engine::MainThreadQueue& queue, Done done) {
    Reap(false);
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::weak_ptr<int> alive = alive_;
    const std::uint64_t token = token_;
    Worker worker;
    worker.finished = finished;
    worker.thread =
        std::thread([this, path, decoder, &queue, done = std::move(done), finished, alive, token] {
            auto result = std::make_shared<Result>(Read(path, decoder.get()));
            // Posting is the hand-over: the main thread reads `result` only in this call, and
            // `this` only while the loader is alive.
            queue.Post([this, result, done, alive, token] {
                // alive is tested first because token_ is read through `this`. A load started with
                // token 4 is dropped once NewToken has made it 5.
                if (!alive.expired() && token == token_ && done) {
                    done(*result);
                }
            });
            finished->store(true, std::memory_order_release);
        });
    workers_.push_back(std::move(worker));
}

CardsPictureLoader::Result CardsPictureLoader::Read(const std::string& path,
                                                    const PictureDecoder* decoder) {
    Result out;
    out.path = path;
    std::error_code ec;
    // The error_code overload reports a failed lookup without throwing; an exception leaving the
    // thread's function would end the program.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return out;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // Set before decoding, so found with a null picture means the bytes were read but gave no
    // picture.
    out.found = true;
    if (decoder) {
        try {
            out.picture = decoder->Decode(bytes);
        } catch (...) {
            out.picture.reset();
        }
    }
    return out;
}

void CardsPictureLoader::Reap(bool wait) {
    for (auto it = workers_.begin(); it != workers_.end();) {
        if (wait || it->finished->load(std::memory_order_acquire)) {
            if (it->thread.joinable()) {
                it->thread.join();
            }
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t CardsPictureLoader::Pending() const {
    std::size_t n = 0;
    for (const auto& w : workers_) {
        if (!w.finished->load(std::memory_order_acquire)) {
            ++n;
        }
    }
    return n;
}

}  // namespace Quiz
