#include "game/fields/WorkPass.h"

#include "game/specializations/ObjectTags.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

namespace WorkPass {

bool TouchesTerrain(const engine::GameObject* groundReferenceNode) {
    if (!groundReferenceNode) return false;
    // Only the terrain's layer: the implement's own colliders, a crop or the tower right under the node
    // must not pass for ground.
    static const uint32_t terrainMask = engine::Layers::GetMask({"terrain"});
    const engine::Vector3 origin = groundReferenceNode->position() + engine::Vector3::up() * rayLift;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, -groundReferenceNode->up(), rayLength, hit, terrainMask))
        return false;
    return hit.collider && hit.collider->CompareTag(ObjectTags::terrain);
}

WorkArea WorkAreaOf(const engine::GameObject* start, const engine::GameObject* width,
                    const engine::GameObject* height) {
    WorkArea area;
    if (start) area.start = start->position();
    if (width) area.width = width->position();
    if (height) area.height = height->position();
    return area;
}

} // namespace WorkPass
