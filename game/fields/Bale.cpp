/*
 * Finds the bale behind a collider by way of its rigid body, and builds the layer mask that bale
 * queries use.
 */
#include "game/fields/Bale.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"

Bale* Bale::Of(const engine::Collider* collider) {
    if (!collider) return nullptr;
    const engine::Rigidbody* body = collider->attachedRigidbody();
    return body ? body->GetComponent<Bale>() : nullptr;
}

uint32_t Bale::LayerMask() {
    return 1u << engine::Layers::Bale;
}
