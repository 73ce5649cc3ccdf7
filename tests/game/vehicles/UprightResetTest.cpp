// Putting a tipped-over vehicle back on its wheels, and the control that offers it only then.
#include "VehicleFixture.h"

#include "game/vehicles/UprightReset.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

struct UprightResetFixture : VehicleFixture {
    // Lays the built vehicle down the given way at the origin and lets it come to rest.
    void LayDown(Vector3 euler) {
        root->SetPositionAndRotation({0, 1.5f, 0}, Quaternion::Euler(euler));
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        Seconds(3);
    }
    static float Tilt(const Transform* t) { return Vector3::Angle(t->up(), Vector3::up()); }
    static float Heading(const Transform* t) {
        const Vector3 f = t->forward();
        float h = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
        return h < 0 ? h + 360.0f : h;
    }
};

TEST_F(UprightResetFixture, ATippedVehicleComesBackUprightBesideWhereItLayFacingItsWay) {
    struct Case {
        const char* how;
        Vector3 euler;
        float heading; // degrees, as it pointed
        float aside;   // metres it is set down away from where it lay
    };
    const Case cases[] = {
        {"on its right side", {0, 30, -90}, 30, UprightReset::sideStep},
        {"on its left side", {0, 30, 90}, 30, UprightReset::sideStep},
        {"on its roof", {0, 120, 180}, 120, 0},
    };
    Ground();
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        LayDown(c.euler);
        ASSERT_GT(Tilt(root), UprightReset::tippedAngle);
        ASSERT_TRUE(UprightReset::IsTipped(*root));
        const Vector3 lay = root->position();
        ASSERT_TRUE(UprightReset::PutUpright(*tc));
        EXPECT_LT(Tilt(root), 0.1f);
        EXPECT_NEAR(Heading(root), c.heading, 1.0f);
        EXPECT_NEAR(body->velocity().magnitude(), 0.0f, 1e-4f);
        Vector3 moved = root->position() - lay;
        moved.y = 0;
        EXPECT_NEAR(moved.magnitude(), c.aside, 0.05f);
        // Let go just above the ground, it settles on its wheels and stays so.
        Seconds(2);
        EXPECT_LT(Tilt(root), 3.0f);
        EXPECT_FALSE(UprightReset::IsTipped(*root));
        for (WheelPhysics* w : wheelPhysics)
            EXPECT_TRUE(w->IsGrounded());
    }
}

TEST_F(UprightResetFixture, AVehicleStillOnItsWheelsIsLeftAlone) {
    Ground();
    Build();
    LayDown({0, 0, 40}); // leaning hard on a slope, not over
    const Vector3 at = root->position();
    const Quaternion pose = root->rotation();
    EXPECT_FALSE(UprightReset::IsTipped(*root));
    EXPECT_FALSE(UprightReset::PutUpright(*tc));
    EXPECT_EQ(root->position(), at);
    EXPECT_EQ(root->rotation(), pose);
}

TEST_F(UprightResetFixture, TheControlShowsTheButtonOnlyWhileTheDrivenVehicleIsTipped) {
    Ground();
    Build();
    GameObject* panel = GameObject::Create("drivingPanel");
    GameObject* button = Child(panel, "resetVehicleButton");
    auto* control = panel->AddComponent<ResetVehicleControl>();
    control->button.Reset(button);
    TractorController* driven = tc;
    control->driven = [&] { return driven; };
    Step(2);
    EXPECT_FALSE(button->activeSelf()) << "upright";
    LayDown({0, 0, 90});
    EXPECT_TRUE(button->activeSelf()) << "on its side";
    driven = nullptr;
    Step(2);
    EXPECT_FALSE(button->activeSelf()) << "not driving it";
    driven = tc;
    Step(2);
    ASSERT_TRUE(button->activeSelf());
    UprightReset::PutUpright(*tc);
    Step(2);
    EXPECT_FALSE(button->activeSelf()) << "back on its wheels";
}

} // namespace
