#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// The simple shapes (box, sphere, capsule): a shape placed at a centre offset in the object's frame.
class PrimitiveCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center) {
        center_ = center;
        MarkShapeDirty();
    }

protected:
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_{0, 0, 0};
};

} // namespace engine
