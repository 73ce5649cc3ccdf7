#pragma once
// Component-wise comparison of vectors with a tolerance, for tests of anything that moves things.
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
