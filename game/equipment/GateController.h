#pragma once
// A farm gate that slides open for the walking farmer, a tractor or an implement and shuts behind the
// last of them. The component sits on the gate's trigger volume (a trigger collider without a body:
// it notices bodies only, so the character's and the vehicles' bodies are what it sees).
//
// Every entry of a new object and every leave that empties the list starts a fresh motion routine,
// and none is ever stopped: each running instance follows the current isOpen, so while two run the
// gate moves at their summed pace (a reversal in mid-motion runs at double speed until one ends).
// elapsedTime is the motion's progress, 0 closed up to the first leaf's time open; the first leaf
// alone decides when the motion ends, so a slower leaf stops part way and a faster one waits at its end.
#include "game/equipment/Gate.h"

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <vector>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

class GateController : public engine::Component {
public:
    // ---- set in the scene ----
    std::vector<Gate> gates; // the leaves; at least one

    // ---- changed while playing ----
    float elapsedTime = 0.0f;
    bool isOpen = false;
    // The scene objects of the qualifying colliders inside the trigger.
    std::vector<engine::Handle<engine::GameObject>> triggerredObjects;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // The walking farmer ("Player"), a vehicle's root ("tractor"), or any part of an object whose root
    // carries an implement controller on itself or below it.
    static bool Qualifies(engine::Collider* other);

private:
    void StartGateRoutine();
    engine::Routine GateRoutine();
    // Places every leaf for the current elapsedTime, moving towards open or towards closed.
    void PlaceLeaves(bool opening);
};
