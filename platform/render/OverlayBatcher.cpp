/*
 * Expands quads into vertices in one pass, without sorting, so drawing the batches in order keeps
 * later quads on top.
 */
#include "platform/render/OverlayBatcher.h"

#include "platform/math/Mathf.h"

#include <cmath>

namespace engine {

void OverlayBatcher::Build(const std::vector<Quad2D>& quads) {
    // resize, not clear + push: the storage stays, and writing in place is cheaper than growing.
    vertices_.resize(quads.size() * 6 * kFloatsPerVertex);
    batches_.clear();
    // The loop writes 48 floats a quad, 6 vertices of 8, exactly what the resize made room for; a
    // new attribute must raise kFloatsPerVertex too.
    float* out = vertices_.data();
    int vertex = 0;
    for (const Quad2D& q : quads) {
        // Textures A, A, B, A give three batches, starting at vertices 0, 12 and 18.
        if (batches_.empty() || batches_.back().texture != q.texture)
            batches_.push_back({q.texture, vertex, 0});
        const float cx = q.x + q.w * 0.5f, cy = q.y + q.h * 0.5f;
        const float a = q.rotationDeg * Mathf::Deg2Rad, ca = std::cos(a), sa = std::sin(a);
        const float corners[4][4] = {{-0.5f, -0.5f, q.u0, q.v0},
                                     {0.5f, -0.5f, q.u1, q.v0},
                                     {0.5f, 0.5f, q.u1, q.v1},
                                     {-0.5f, 0.5f, q.u0, q.v1}};
        static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
        for (int k : kOrder) {
            // Scaling comes before rotation, otherwise a non-square quad would be skewed.
            const float lx = corners[k][0] * q.w, ly = corners[k][1] * q.h;
            *out++ = cx + lx * ca - ly * sa;
            *out++ = cy + lx * sa + ly * ca;
            *out++ = corners[k][2];
            *out++ = corners[k][3];
            *out++ = q.color.r;
            *out++ = q.color.g;
            *out++ = q.color.b;
            *out++ = q.color.a;
        }
        vertex += 6;
        batches_.back().vertexCount += 6;
    }
}

} // namespace engine
