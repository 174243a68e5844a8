#pragma once
// Calls a function a number of frames later, once the engine has settled a change.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"

class FrameSkipper : public engine::Component {
public:
    using Callback = std::function<void()>;

    class Iten : public std::enable_shared_from_this<Iten> {
    public:
        Callback Finish;
        std::uint64_t Frames = 0;
        std::uint64_t Remaining = 0;
        void Cancel();

    private:
        friend class FrameSkipper;
        bool cancelled_ = false;
    };

    static constexpr std::size_t CAPACITY = 512;
    static constexpr int PASS_ORDER = 200;

    std::vector<std::shared_ptr<Iten>> invokeList;

    FrameSkipper() { invokeList.reserve(CAPACITY); }

    // frames 0 calls now and returns none; otherwise the call happens in the pass of
    // the frames-th following frame.
    static std::shared_ptr<Iten> Skip(Callback callback, std::uint64_t frames);
    static void Cancel(const std::shared_ptr<Iten>& iten);
    static FrameSkipper& Instance();

    void Process();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::uint64_t pass_ = 0;
    bool walking_ = false;
    bool cancelledDuringWalk_ = false;
};
