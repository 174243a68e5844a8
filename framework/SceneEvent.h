#pragma once
// An ordered list of calls wired when a scene is composed; invoking it performs
// them in order. An entry with a fixed argument simply captures it.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class SceneEvent {
public:
    using Entry = std::function<void(const Args&...)>;

    void AddListener(Entry entry) { entries_.push_back(std::move(entry)); }
    void RemoveAllListeners() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }
    void Invoke(const Args&... args) const {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]) {
                entries_[i](args...);
            }
        }
    }

private:
    std::vector<Entry> entries_;
};
