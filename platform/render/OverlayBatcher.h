#pragma once
// Turns the frame's 2D quads into one vertex array (position 2, uv 2, colour 4 floats a vertex, two
// triangles a quad) and runs of consecutive quads sharing a texture, each run one draw. The arrays are
// kept from frame to frame and only grow, so a steady frame allocates nothing here; the GL overlay pass
// sends the whole array at once and draws the runs from it.
#include "platform/render/Overlay2D.h"

#include <vector>

namespace engine {

class OverlayBatcher {
public:
    static constexpr int kFloatsPerVertex = 8;
    struct Batch {
        const Texture2D* texture; // null: plain colour
        int firstVertex, vertexCount;
    };
    void Build(const std::vector<Quad2D>& quads);
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<Batch>& batches() const { return batches_; }

private:
    std::vector<float> vertices_;
    std::vector<Batch> batches_;
};

} // namespace engine
