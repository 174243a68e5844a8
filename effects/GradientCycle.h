#pragma once
// What both gradient drawers share: the current gradient cycling over time, and the
// gradients queued to be cross-faded in one after the other.
#include <deque>
#include <vector>

#include "effects/VertexColorGradient.h"

struct GradientCycle {
    VertexColorGradient gradient;
    std::deque<VertexColorGradient> gradientQueue;
    // The corner colours to draw.
    std::vector<engine::Color> colors;
    float speed = 1;  // cycles per second of gradient time
    float time = 0;   // 0 to 1
    float transitionSpeed = 2;
    float timeTransition = 0;  // 0 to 1 through the fade to the queue's head

    void AddGradientTransition(const VertexColorGradient& next) { gradientQueue.push_back(next); }

protected:
    // Blends towards the queue's head and moves the fade on by `step`; a finished fade
    // makes the head the current gradient.
    void FadeStep(float step);
    void AdvanceTime(float deltaTime);
};
