#pragma once
// Euler angles read back from a rotation fold the pitch into -90 ... 90: a part turned past 90 degrees
// about its X axis reads as (180 - x, y + 180, z + 180). A part that keeps rolling about X (a wheel, a
// drum) recovers its continuous pitch here before it adds the next step of roll.
#include "platform/math/Vector3.h"

struct EulerUnwrap {
    EulerUnwrap() = delete;
    // The pitch of Euler angles (x, y, z) in 0 ... 360, unfolding the flipped readings (y exactly 180).
    static float EulerXConvertTo360(engine::Vector3 angles) {
        if (angles.y == 180.0f && angles.x > 270.0f) return 540.0f - angles.x;
        if (angles.y == 180.0f) return 180.0f - angles.x;
        return angles.x;
    }
};
