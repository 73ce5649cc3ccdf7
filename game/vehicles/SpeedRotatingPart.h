#pragma once
// A part that rolls with the distance its body travels: a land wheel, a roller, a drum. It turns
// about its local X axis, or with uvRotate its material scrolls instead (a belt, a track drawn as
// one mesh). Backwards travel rolls it the other way.
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

#include <memory>

namespace engine {
class Material;
class Rigidbody;
} // namespace engine

class SpeedRotatingPart {
public:
    engine::Handle<engine::Transform> part; // the turned node; it carries a mesh renderer
    float radius = 0.0f;                    // rolling radius, metres; must be above 0
    bool uvRotate = false;                  // scroll "offsetUV" instead of turning the node

private:
    engine::Vector3 previousPosition{0, 0, 0};
    std::shared_ptr<engine::Material> material; // the part's own instance

public:
    // Arms the part for a working period: remembers where the body is and takes the material instance.
    void OnLoadSR(engine::Rigidbody* rb);
    // Once per frame with the same body: rolls by the distance travelled since the last call.
    void UpdatePart(engine::Rigidbody* rb);
};
