// The top link: connect, release, and keep its parts pointed after every frame's motion.
#include "game/vehicles/TopArmController.h"

void TopArmController::Start() {
    startRot = transform()->localRotation();
}

void TopArmController::LateUpdate() {
    for (MovingParts& part : movingParts)
        part.UpdateParts();
}

void TopArmController::AssignTargetPart(engine::Transform* targetPart) {
    if (!targetTransform) {
        targetTransform.Reset(targetPart);
        for (MovingParts& part : movingParts)
            if (!part._targetPart) part._targetPart.Reset(targetPart);
        return;
    }
    // Only the parts that follow the current target let go: a part the template points elsewhere
    // keeps its own target.
    for (MovingParts& part : movingParts)
        if (part._targetPart.get() == targetTransform.get()) part._targetPart.Reset(nullptr);
    transform()->SetLocalRotation(startRot);
    targetTransform.Reset(nullptr);
}
