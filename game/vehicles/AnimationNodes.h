#pragma once
// A part that spins or slides back and forth continuously (fan, belt, piston).
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

class AnimationNodes {
public:
    engine::Handle<engine::Transform> _part;
    float rotSpeed = 0.0f;
    engine::Vector3 rotAxis{0, 0, 0};

private:
    engine::Vector3 rot{0, 0, 0};

public:
    bool rotating = false;
    bool transLoop = false;
    engine::Vector3 startStrans{0, 0, 0};
    engine::Vector3 endStrans{0, 0, 0};
    float transSpeed = 1.0f;

private:
    float time = 0.0f;

public:
    // Once per frame.
    void UpdatePart();
};
