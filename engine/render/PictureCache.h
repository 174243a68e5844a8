#pragma once
// Pictures read from files, shared by everything that shows the same file and kept
// only while something shows them. A few pictures let go lately stay decoded, up to
// a byte budget, so one that leaves the screen and comes straight back is not read
// again; past the budget the longest unused go first.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Picture.h"

namespace engine::render {

class PictureCache {
public:
    explicit PictureCache(std::size_t keptBytes = 0) : budget_(keptBytes) {}

    // The picture of `path`: the one already in use or kept, else read afresh (size
    // now, pixels at its first draw).
    std::shared_ptr<Picture> Get(const std::string& path);
    // Hands a picture back; it stays decoded while within the budget.
    void Release(std::shared_ptr<Picture> picture);

    // Bytes of the pictures kept for a return (width × height × 4 each).
    std::size_t keptBytes() const { return keptBytes_; }
    std::size_t keptCount() const { return kept_.size(); }
    std::size_t budget() const { return budget_; }
    void SetBudget(std::size_t bytes);
    // Pictures read from their files so far (a read again counts again).
    std::size_t reads() const { return reads_; }
    void Clear();

private:
    struct Kept {
        std::string path;
        std::shared_ptr<Picture> picture;
    };
    static std::size_t Bytes(const Picture& p);
    void Trim();

    std::size_t budget_;
    std::size_t keptBytes_ = 0;
    std::size_t reads_ = 0;
    // In use: held by whoever asked, found again while any holder lives.
    std::unordered_map<std::string, std::weak_ptr<Picture>> inUse_;
    // Let go, most recent first.
    std::list<Kept> kept_;
};

}  // namespace engine::render
