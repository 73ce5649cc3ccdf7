#pragma once
// A collider from a mesh in the object's local frame: positions and triangle indices (three per
// triangle). Convex uses the hull of the points and may move with a dynamic body; a triangle mesh is
// for static scenery and kinematic bodies (on a dynamic body it is treated as convex, with a warning).
#include "platform/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine {

class MeshCollider : public Collider {
public:
    ~MeshCollider() override;

    void SetMesh(std::vector<Vector3> positions, std::vector<uint32_t> indices);
    const std::vector<Vector3>& positions() const { return positions_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

protected:
    btCollisionShape* CreateShape(Vector3 scale) override;
    float Volume(Vector3 scale) const override;
    bool IsConcave() const override;

private:
    friend struct detail::PhysicsAccess;
    std::vector<Vector3> positions_;
    std::vector<uint32_t> indices_;
    std::vector<float> packedPositions_; // what Bullet reads, kept alive with the shape
    std::vector<int> packedIndices_;
    bool convex_ = false;
    bool forcedConvex_ = false; // set by the world when a dynamic body carries it
};

} // namespace engine
