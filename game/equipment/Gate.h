#pragma once
// One sliding leaf of a farm gate, as the scene sets it up. Only the positions drive the motion; the
// rotations are kept with the leaf for the scene's own use.
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"

class Gate {
public:
    engine::Handle<engine::GameObject> gate; // the leaf that moves
    engine::Vector3 startPos;                // local position when closed
    engine::Vector3 endPos;                  // local position when open
    engine::Vector3 startRot;                // closed rotation (Euler angles); not moved by the gate
    engine::Vector3 endRot;                  // open rotation (Euler angles); not moved by the gate
    float time;                              // seconds the leaf takes to move fully

    Gate(engine::GameObject* gate, engine::Vector3 startPos, engine::Vector3 endPos, engine::Vector3 startRot,
         engine::Vector3 endRot, float time)
        : gate(gate), startPos(startPos), endPos(endPos), startRot(startRot), endRot(endRot), time(time) {}
};
