#pragma once
// Routines: C++20 coroutines that the frame loop resumes once per frame. A routine
// waits with `co_await WaitSeconds{…}`, `WaitFrames{…}`, `WaitRealSeconds{…}`,
// `WaitUntil{…}`, or another routine, and stops with the component that started it.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Clock;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Frames, Seconds, RealSeconds, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        std::uint64_t frames = 0;
        double elapsed = 0;
        double target = 0;
        std::function<bool()> until;
        Handle child;
        std::exception_ptr childException;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }
        ~promise_type() {
            if (child) {
                child.destroy();
            }
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Runs the routine up to its first wait. Returns true once it has finished.
    bool Begin();
    // Resumes the routine if what it waits for has come. Returns true once finished.
    bool Step(const Clock& clock);
    // Rethrows a failure that ended the routine, once.
    void RethrowIfFailed();

    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child: started at once, the parent resumes
    // in the frame the child finishes.
    struct ChildAwaiter {
        Handle child;
        Handle parent;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle waiting);
        void await_resume();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release(), {}}; }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// Resumes after this many frames; 1 is the next frame.
struct WaitFrames {
    std::uint64_t frames = 1;
    bool await_ready() const noexcept { return frames == 0; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Frames;
        h.promise().frames = frames;
    }
    void await_resume() const noexcept {}
};

// Resumes when this many seconds of scaled time have passed.
struct WaitSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().elapsed = 0;
        h.promise().target = seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes when this many seconds of real time have passed, whatever the time scale.
struct WaitRealSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::RealSeconds;
        h.promise().elapsed = 0;
        h.promise().target = seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes in the first frame in which the condition holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::Wait::Until;
        h.promise().until = std::move(condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
