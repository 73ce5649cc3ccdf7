#pragma once
#include "platform/physics/PrimitiveCollider.h"

namespace engine {

// A sphere of radius (metres, local units; the largest scale axis applies) around center.
class SphereCollider : public PrimitiveCollider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    btCollisionShape* CreateShape(Vector3 scale) override;
    float Volume(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
