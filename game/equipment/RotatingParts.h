#pragma once
// A part of a crawler track that turns with the belt: a sprocket, an idler or a roller. Turning it by
// the belt's travel over its own circumference keeps its teeth or rim in step with the tread.
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class RotatingParts {
public:
    engine::Handle<engine::Transform> node; // turned about its local x axis
    float radius = 0.0f;                    // metres
};
