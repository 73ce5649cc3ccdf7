#pragma once
#include "platform/physics/PrimitiveCollider.h"

namespace engine {

// A capsule along a local axis (direction 0 = X, 1 = Y, 2 = Z): height is the full length including
// both caps (metres); a height below 2 x radius gives a sphere.
class CapsuleCollider : public PrimitiveCollider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    btCollisionShape* CreateShape(Vector3 scale) override;
    float Volume(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
