#pragma once
#include "platform/physics/PrimitiveCollider.h"

namespace engine {

// A box of size (metres, local units) around center.
class BoxCollider : public PrimitiveCollider {
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);

protected:
    btCollisionShape* CreateShape(Vector3 scale) override;
    float Volume(Vector3 scale) const override;

private:
    Vector3 size_{1, 1, 1};
};

} // namespace engine
