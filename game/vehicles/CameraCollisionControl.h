#pragma once
// Sits on the outdoor camera's trigger volume: while scenery is inside it, the camera is pushed
// towards its target so it does not look through walls and trees.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

class TractorController;

class cameraCollisionControl : public engine::Component {
public:
    engine::Handle<TractorController> tc; // the vehicle whose camera this is

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerStay(engine::Collider* other) override;
};
