#pragma once
// A linkage part (ram, link, rod) that stays pointed at or stretched to another part.
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class MovingParts {
public:
    engine::Handle<engine::Transform> _part;
    engine::Handle<engine::Transform> _targetPart;
    engine::Handle<engine::Transform> _localReferencePoint;
    engine::Handle<engine::Transform> _localReferenceFrame;
    engine::Handle<engine::Transform> _mainFrame;
    engine::Handle<engine::Transform> _translatingPart;
    bool scaleZ = false;
    float invertZ = 1.0f;
    float _distance = 0.0f;

    // Once per frame, after all per-frame updates.
    void UpdateParts();
    float CalculateDistance();
};
