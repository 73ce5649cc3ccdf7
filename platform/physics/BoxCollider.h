#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A box of size (metres, local units) around center.
class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);

protected:
    btCollisionShape* CreateShape(Vector3 scale) override;
    Vector3 ShapeCenter() const override { return center_; }
    float Volume(Vector3 scale) const override;

private:
    Vector3 size_{1, 1, 1};
    Vector3 center_{0, 0, 0};
};

} // namespace engine
