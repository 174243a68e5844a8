/*
 * Measures each frame as the gap between two source readings and sums the scaled gaps.
 */
#include "engine/core/Clock.h"

#include <algorithm>

namespace engine {

Clock::Clock(std::unique_ptr<TimeSource> source) : source_(std::move(source)) {
    last_ = source_->Now();
}

void Clock::BeginFrame() {
    source_->BeginFrame();
    const double now = source_->Now();
    const float real = static_cast<float>(std::max(0.0, now - last_));
    last_ = now;
    // Clamped before scaling: a 2 s stall at scale 0.5 adds 1/6 s.
    unscaledDelta_ = std::min(real, MAX_DELTA);
    delta_ = unscaledDelta_ * timeScale_;
    time_ += delta_;
    ++frameCount_;
}

}  // namespace engine
