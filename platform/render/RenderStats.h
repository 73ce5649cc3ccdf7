#pragma once
// What the cameras' scene passes of the last frame asked the GPU for: draw calls (sky, opaque,
// blended and shadow), the shadow pass's share of them, triangles and instanced copies. Counted from
// the collected frame itself, so the null backend and the GL backend report the same figures; the 2D
// overlay is not in them.
#include <cstdint>

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int64_t triangles = 0;
    int instances = 0;
};

} // namespace engine
