#pragma once
// A list of callbacks that code adds at run time (a button's clicks, a field's edits).
// Invoke walks the list it started with, so a handler may add or remove handlers.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
public:
    using Handler = std::function<void(Args...)>;

    std::uint64_t AddListener(Handler handler) {
        const auto id = nextId_++;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void RemoveListener(std::uint64_t id) {
        std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
    }
    void RemoveAllListeners() { handlers_.clear(); }
    std::size_t listenerCount() const { return handlers_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) {
            if (h.second) {
                h.second(args...);
            }
        }
    }

private:
    std::vector<std::pair<std::uint64_t, Handler>> handlers_;
    std::uint64_t nextId_ = 1;
};

}  // namespace engine::ui
