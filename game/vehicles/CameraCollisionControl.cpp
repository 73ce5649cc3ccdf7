// Pushes the outdoor camera towards its target while scenery is inside the camera's trigger.
#include "game/vehicles/CameraCollisionControl.h"

#include "game/vehicles/TractorController.h"
#include "game/specializations/ObjectTags.h"
#include "platform/physics/Collider.h"

void cameraCollisionControl::OnTriggerEnter(engine::Collider* other) {
    if (other && !other->CompareTag(ObjectTags::ignoreCollision) && tc) tc->CameraCollisionTranslate();
}

void cameraCollisionControl::OnTriggerStay(engine::Collider* other) {
    if (other && !other->CompareTag(ObjectTags::ignoreCollision) && tc) tc->CameraCollisionTranslate();
}
