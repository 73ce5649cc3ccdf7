#pragma once
// Scene-wide look: ambient light, fog, the sky material, a reflection texture and the sun. Set by the
// scene (and the day-night cycle) and read by the renderer each frame.
#include "platform/math/Color.h"

#include <memory>

namespace engine {

class Material;
class Texture2D;
class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    static inline Color ambientSkyColor{0.45f, 0.5f, 0.6f, 1};
    static inline float ambientIntensity = 1.0f;
    static inline bool fog = false;
    static inline Color fogColor{0.6f, 0.7f, 0.8f, 1};
    static inline FogMode fogMode = FogMode::Linear;
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 100.0f;
    static inline float fogEndDistance = 600.0f;
    static inline std::shared_ptr<Material> skybox;            // drawn behind everything by skybox cameras
    static inline std::shared_ptr<Texture2D> customReflection; // environment colour for shiny materials
    static inline float reflectionIntensity = 1.0f;
    static inline Light* sun = nullptr; // else the brightest directional light
    static void Reset();
};

enum class ShadowQuality { Disable, HardOnly };

// Graphics profile and performance knobs.
struct QualitySettings {
    static inline ShadowQuality shadows = ShadowQuality::HardOnly;
    static inline float shadowDistance = 80.0f; // metres from the camera that still get shadows
    static inline int shadowResolution = 2048;  // texels of the sun's shadow map side
    static inline float renderScale = 1.0f;     // 3D resolution relative to the window, 0.25 ... 1
    // Shader quality tier: 0 is the first (low) tier, 1 the second, 2 the third. Lower tiers get a
    // smaller shadow map (1024 << tier texels at most), and the first draws no specular highlights.
    static inline int qualityTier = 2;
    static inline int targetFrameRate = 60; // 0 = unlimited; the app's loop paces to it
    static inline int vSyncCount = 1;       // 0 off, 1 on; the window's swap interval follows it
    // The side of the shadow map as drawn: shadowResolution within the tier's cap, 256 ... 4096 texels.
    static int shadowMapResolution();
    static void Reset();
};

} // namespace engine
