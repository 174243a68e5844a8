/*
 * Checks the renderer once at start: a software one rates 20, within the limit of 30, and lowers
 * the quality; a hardware one rates 45.
 */
#include "effects/PerformanceConfigurator.h"

#include "effects/QualitySettings.h"
#include "engine/render/Graphics.h"

void PerformanceConfigurator::Start() {
    engine::render::Graphics* graphics = engine::render::Graphics::Current();
    if (!graphics) {
        return;
    }
    if (ShaderCapabilityLevel(graphics->renderer()) <= LOW_CAPABILITY) {
        QualitySettings::SetQualityLevel(LOW_QUALITY_LEVEL, true);
    }
}
