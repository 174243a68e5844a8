/*
 * Writes the blended corners to colors before moving the fade on; FadeStep reads the queue's head,
 * so callers first check that there is one.
 */
#include "effects/GradientCycle.h"

void GradientCycle::FadeStep(float step) {
    VertexColorGradient::EvaluateLerp(gradient, gradientQueue.front(), timeTransition, time,
                                      colors);
    timeTransition += step;
    if (timeTransition > 1) {
        timeTransition = 0;
        gradient = std::move(gradientQueue.front());
        gradientQueue.pop_front();
    }
}

void GradientCycle::AdvanceTime(float deltaTime) {
    time += speed * deltaTime;
    if (time > 1) {
        // Keeps the overshoot: 1.02 goes on from 0.02.
        time -= 1;
    }
}
