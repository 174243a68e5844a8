/*
 * Drives coroutines: Begin runs to the first wait, and Step tests the recorded wait and resumes
 * once it is met. A child is stepped through its parent, so only the outermost routine needs
 * stepping, and a child's exception travels up through the parent's promise.
 */
#include "engine/core/Routine.h"

#include "engine/core/Clock.h"

namespace engine {

namespace {
bool Ready(Routine::promise_type& p, const Clock& clock) {
    switch (p.wait) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::Frames:
            // Counts down once per Step, so 3 frames resume on the third; the zero test keeps the
            // unsigned counter from wrapping.
            return p.frames == 0 || --p.frames == 0;
        case Routine::Wait::Seconds:
            p.elapsed += clock.deltaTime();
            return p.elapsed >= p.target;
        case Routine::Wait::RealSeconds:
            p.elapsed += clock.unscaledDeltaTime();
            return p.elapsed >= p.target;
        case Routine::Wait::Until:
            return !p.until || p.until();
        case Routine::Wait::Child:
            return false;
    }
    return true;
}

// Steps a routine and, depth first, the child it waits on.
bool StepHandle(Routine::Handle h, const Clock& clock) {
    auto& p = h.promise();
    if (p.wait == Routine::Wait::Child) {
        if (p.child && !p.child.done() && !StepHandle(p.child, clock)) {
            return false;
        }
        if (p.child) {
            // Copied out before destroy frees the child's promise; await_resume rethrows it inside
            // the parent.
            p.childException = p.child.promise().exception;
            p.child.destroy();
            p.child = {};
        }
    } else if (!Ready(p, clock)) {
        return false;
    }
    // Cleared before resuming, because the body records its next wait during resume.
    p.wait = Routine::Wait::None;
    p.until = nullptr;
    h.resume();
    return h.done();
}
}  // namespace

bool Routine::Begin() {
    if (!handle_ || handle_.done()) {
        return true;
    }
    handle_.resume();
    return handle_.done();
}

bool Routine::Step(const Clock& clock) {
    if (!handle_ || handle_.done()) {
        return true;
    }
    return StepHandle(handle_, clock);
}

void Routine::RethrowIfFailed() {
    if (handle_ && handle_.promise().exception) {
        std::rethrow_exception(std::exchange(handle_.promise().exception, nullptr));
    }
}

bool Routine::ChildAwaiter::await_suspend(Handle waiting) {
    child.resume();
    if (child.done()) {
        // Returning false lets the parent go on at once, so a child that never waits costs no
        // frame.
        return false;
    }
    waiting.promise().wait = Wait::Child;
    waiting.promise().child = std::exchange(child, {});
    // A set parent tells await_resume that the child's handle has passed to the promise; otherwise
    // the awaiter still holds the child and destroys it.
    parent = waiting;
    return true;
}

void Routine::ChildAwaiter::await_resume() {
    // A failure of the child passes on to the parent.
    if (parent) {
        if (auto failure = std::exchange(parent.promise().childException, nullptr)) {
            std::rethrow_exception(failure);
        }
        return;
    }
    if (child) {
        auto failure = child.promise().exception;
        child.destroy();
        child = {};
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

}  // namespace engine
