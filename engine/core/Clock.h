#pragma once
// The frame clock. A TimeSource says how much real time passed; the clock turns it
// into the per-frame values the game reads.
#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Seconds of real time since the source was made.
    virtual double Now() = 0;
    // Called once at the start of every frame.
    virtual void BeginFrame() {}
};

class RealTimeSource final : public TimeSource {
public:
    RealTimeSource() : start_(std::chrono::steady_clock::now()) {}
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Advances by a fixed step every frame, so runs are repeatable and fast.
class SteppedTimeSource final : public TimeSource {
public:
    explicit SteppedTimeSource(double step = 1.0 / 60.0) : step_(step) {}
    double Now() override { return now_; }
    void BeginFrame() override { now_ += step_; }
    void SetStep(double step) { step_ = step; }
    double Step() const { return step_; }
    // Moves time on without a frame, as a long stall would.
    void Advance(double seconds) { now_ += seconds; }

private:
    double step_;
    double now_ = 0;
};

class Clock {
public:
    explicit Clock(std::unique_ptr<TimeSource> source);

    void BeginFrame();

    float deltaTime() const { return delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Scaled time since start, summed frame by frame.
    double time() const { return time_; }
    double realtimeSinceStartup() const { return source_->Now(); }
    std::uint64_t frameCount() const { return frameCount_; }
    TimeSource& source() { return *source_; }

    // A stalled frame (debugger, swapped out) counts at most this much.
    static constexpr float MAX_DELTA = 1.0f / 3.0f;

private:
    std::unique_ptr<TimeSource> source_;
    double last_ = 0;
    float delta_ = 0;
    float unscaledDelta_ = 0;
    float timeScale_ = 1;
    double time_ = 0;
    std::uint64_t frameCount_ = 0;
};

}  // namespace engine
