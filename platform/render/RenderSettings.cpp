/*
 * Restores the shared look and quality settings to their initial values, and derives the shadow
 * map's side from the requested size and quality tier.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

#include <algorithm>

namespace engine {

void RenderSettings::Reset() {
    ambientSkyColor = {0.45f, 0.5f, 0.6f, 1};
    ambientIntensity = 1.0f;
    fog = false;
    fogColor = {0.6f, 0.7f, 0.8f, 1};
    fogMode = FogMode::Linear;
    fogDensity = 0.01f;
    fogStartDistance = 100.0f;
    fogEndDistance = 600.0f;
    skybox.reset();
    customReflection.reset();
    reflectionIntensity = 1.0f;
    sun = nullptr;
}

int QualitySettings::shadowMapResolution() {
    // Clamping first keeps the shift valid: the caps are 1024, 2048 and 4096.
    const int tierCap = 1024 << std::clamp(qualityTier, 0, 2);
    // A request for 2048 at tier 0 gives 1024; a request for 0 gives 256.
    return std::clamp(std::min(shadowResolution, tierCap), 256, 4096);
}

void QualitySettings::Reset() {
    shadows = ShadowQuality::HardOnly;
    shadowDistance = 80.0f;
    shadowResolution = 2048;
    renderScale = 1.0f;
    qualityTier = 2;
    targetFrameRate = 60;
    vSyncCount = 1;
}

} // namespace engine
