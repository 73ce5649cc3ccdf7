#pragma once
// What one camera draws in a frame: a flat list of draw items built by the render system from the
// scene's renderers (and from custom renderables such as the terrain). Backends consume the list.
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/render/Bounds.h"

#include <cstdint>
#include <vector>

namespace engine {

class Mesh;
class Material;
class InstancedRenderer;

struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    Matrix4x4 model;
    const InstancedRenderer* instances = nullptr; // non-null: one instanced draw of all its copies
    bool castShadows = true;
    // Every submesh in one call (the shadow pass draws without materials, so a part of several
    // materials casts as one draw); submesh is then 0.
    bool allSubmeshes = false;
    bool billboard = false; // particle quads facing the camera
    float sortDistance = 0; // squared distance to the camera (blended items)
};

// The triangles one draw of the item sends, every copy of an instanced one counted; and the copies
// (1 for a plain draw). What the render system's and the null backend's counts share.
int64_t TrianglesOf(const DrawItem& d);
int CopiesOf(const DrawItem& d);

// The view frustum as six inward-facing planes (x, y, z, w): dot(n, p) + w >= 0 inside.
struct Frustum {
    Vector4 planes[6];
    static Frustum FromMatrix(const Matrix4x4& viewProj);
    bool Intersects(const Bounds& b) const;
};

struct CameraView {
    Matrix4x4 view, projection, viewProjection;
    Vector3 position;
    Frustum frustum;
    float farClip = 1000;
    uint32_t cullingMask = 0xFFFFFFFFu;
};

// Anything that draws itself without a MeshRenderer (the terrain) registers here.
class Renderable {
public:
    Renderable();
    virtual ~Renderable();
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;
    virtual void CollectDrawItems(const CameraView& view, std::vector<DrawItem>& out) = 0;
    // Shadow casters near the given point (the sun's shadow pass); default none.
    virtual void CollectShadowCasters(const CameraView& view, std::vector<DrawItem>& out) {
        (void)view;
        (void)out;
    }
    bool renderEnabled = false; // set while the owner is active
    static const std::vector<Renderable*>& all();
};

} // namespace engine
