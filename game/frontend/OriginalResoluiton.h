#pragma once
// The screen size found at launch, before any graphics profile of this run has scaled it: every profile
// scales from here, so choosing one twice never compounds.
#include <cstdint>

struct OriginalResoluiton {
    OriginalResoluiton() = delete;
    static inline int32_t width = 0;
    static inline int32_t height = 0;
    // Stores the current screen size. Runs once per process from the start-up hook.
    static void SetResolution();
};
