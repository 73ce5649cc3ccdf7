#pragma once
// Turns a display floor (the store's preview stand) slowly about its own vertical axis. It runs on
// real time, so the floor keeps turning while the game is paused and the store is open.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class FloorRotator : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 10.0f;

    engine::Handle<engine::GameObject> floor; // set in the scene

    void Update() override;
};
