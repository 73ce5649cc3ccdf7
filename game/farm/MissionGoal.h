#pragma once
// What ends a mission: the vehicle the mission asks for, driven, with its centre inside a square marked
// on the ground. The first frame that holds runs the scene controller's mission-completed operation (the
// completion panel, time frozen) and brings the dialogue panel back with the closing texts; it never
// fires twice. Sits on the "Canvas" beside GameController, like the other scene-wide watchers.
//
// Being driven matters: a vehicle pushed or rolling into the area with nobody in it does not count, and
// neither does the farmer walking there.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

#include <cstdint>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class GameController;

class MissionGoal : public engine::Component {
public:
    engine::Handle<engine::Transform> target;         // the area's centre (scene)
    float halfSize = 4.0f;                            // metres from the centre to the square's sides (x, z)
    int32_t vehicleNumber = -1;                       // the scene controller's vehicle that counts; -1: any
    engine::Handle<engine::GameObject> dialoguePanel; // shown again at the end (optional)
    bool completed = false;

    void Start() override;
    void Update() override;

    // The driven vehicle counts and stands in the area now.
    bool Reached() const;
    // Whether a point lies in the square (height ignored; world axes).
    bool Inside(engine::Vector3 point) const;

private:
    void Complete(GameController& controller);
    engine::Handle<GameController> controller_;
};
