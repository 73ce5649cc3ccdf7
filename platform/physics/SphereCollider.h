#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A sphere of radius (metres, local units; the largest scale axis applies) around center.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

protected:
    btCollisionShape* CreateShape(Vector3 scale) override;
    Vector3 ShapeCenter() const override { return center_; }
    float Volume(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
    Vector3 center_{0, 0, 0};
};

} // namespace engine
