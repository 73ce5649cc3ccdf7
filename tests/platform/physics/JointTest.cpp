// Configurable joints: the drawbar and three-point settings, limits, drives, anchors and lifetime.
#include "PhysicsFixture.h"

#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"

#include <cmath>

using namespace engine;

namespace {
using M = ConfigurableJointMotion;

float Fold(float deg) {
    return Mathf::WrapAngle180(deg);
}

// A pin: the anchors stay together, the body may still turn about them.
void LockPosition(ConfigurableJoint* j) {
    j->SetXMotion(M::Locked);
    j->SetYMotion(M::Locked);
    j->SetZMotion(M::Locked);
}

// A pin with each angle free, limited or locked.
void Pivot(ConfigurableJoint* j, M x, M y, M z) {
    LockPosition(j);
    j->SetAngularXMotion(x);
    j->SetAngularYMotion(y);
    j->SetAngularZMotion(z);
}

// Yaw of b relative to a, degrees.
float RelativeYaw(const Transform* a, const Transform* b) {
    return Fold((Quaternion::Inverse(a->rotation()) * b->rotation()).eulerAngles().y);
}

void Drawbar(ConfigurableJoint* j) {
    Pivot(j, M::Limited, M::Limited, M::Limited);
    j->SetAxis({0, 1, 0});
    j->SetLowAngularXLimit({-177});
    j->SetHighAngularXLimit({177});
    j->SetAngularYLimit({60});
    j->SetAngularZLimit({40});
}

void ThreePoint(ConfigurableJoint* j, float low) {
    Pivot(j, M::Limited, M::Locked, M::Locked);
    j->SetAxis({1, 0, 0});
    j->SetLowAngularXLimit({low});
    j->SetHighAngularXLimit({low + 0.1f});
    j->SetAngularYLimit({0});
    j->SetAngularZLimit({0});
}
} // namespace

struct JointTest : PhysicsFixture {
    // A tractor-sized kinematic body driven round a circle of radius 15 m at 3 m/s by the test.
    Rigidbody* tower = nullptr;
    float heading = 0; // degrees
    void SetUp() override {
        tower = Box({0, 1, 0}, {2, 1.5f, 4}, 5000);
        tower->SetIsKinematic(true);
    }
    void DriveTower(int steps) {
        for (int i = 0; i < steps; ++i) {
            float turn = 3.0f / 15.0f * 0.02f * Mathf::Rad2Deg;
            heading += turn;
            Quaternion q = Quaternion::Euler(0, heading, 0);
            tower->MovePosition(tower->transform()->position() + q * Vector3(0, 0, 3.0f * 0.02f));
            tower->MoveRotation(q);
            Steps(1);
        }
    }
};

TEST_F(JointTest, DrawbarKeepsTheTowedBodyAtTheHitchWhileTheTowerTurns) {
    Ground();
    Rigidbody* trailer = Box({0, 0.5f, -5}, {2, 1, 4}, 2000); // resting on the ground
    auto* joint = trailer->gameObject()->AddComponent<ConfigurableJoint>();
    Drawbar(joint);
    joint->SetConnectedBody(tower);
    joint->SetAnchor({0, 0, 2.5f}); // trailer's drawbar eye
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedAnchor({0, -0.5f, -2.5f}); // tower's hitch, low at the back
    float worstGap = 0;
    for (int i = 0; i < 50; ++i) {
        DriveTower(10); // 10 s in all: the tower turns through about 115 degrees
        Vector3 eye = trailer->transform()->TransformPoint(joint->anchor());
        Vector3 hitch = tower->transform()->TransformPoint(joint->connectedAnchor());
        worstGap = std::max(worstGap, Vector3::Distance(eye, hitch));
        EXPECT_LE(std::fabs(RelativeYaw(tower->transform(), trailer->transform())), 177.5f);
    }
    EXPECT_LT(worstGap, 0.05f);
    EXPECT_GT(heading, 100.0f);
    // The trailer swung round behind the tower: it follows, not just hangs on.
    EXPECT_LT(std::fabs(RelativeYaw(tower->transform(), trailer->transform())), 30.0f);
    EXPECT_TRUE(joint->isConnected());
}

TEST_F(JointTest, ThreePointHoldsAMountedBodyRigidly) {
    // Attached the way the hitch does it: kinematic while blended in, then connected and released.
    Rigidbody* plough = Box({0, 1, -3.5f}, {2, 0.5f, 2}, 800);
    plough->SetIsKinematic(true);
    auto* joint = plough->gameObject()->AddComponent<ConfigurableJoint>();
    ThreePoint(joint, 0);
    joint->SetAutoConfigureConnectedAnchor(false);
    Steps(5);
    EXPECT_FALSE(joint->isConnected()); // kinematic, no partner: nothing to hold yet
    joint->SetConnectedBody(tower);
    joint->SetAnchor({0, 0, 1.5f}); // the plough's hitch, 1.5 m in front of its centre of mass
    joint->SetConnectedAnchor({0, 0, -2.0f});
    plough->SetIsKinematic(false);
    float worstAngle = 0, worstGap = 0;
    for (int i = 0; i < 40; ++i) {
        DriveTower(10);
        worstAngle = std::max(
            worstAngle, Quaternion::Angle(tower->transform()->rotation(), plough->transform()->rotation()));
        Vector3 a = plough->transform()->TransformPoint(joint->anchor());
        Vector3 b = tower->transform()->TransformPoint(joint->connectedAnchor());
        worstGap = std::max(worstGap, Vector3::Distance(a, b));
    }
    EXPECT_TRUE(joint->isConnected());
    EXPECT_LT(worstAngle, 0.5f);
    EXPECT_LT(worstGap, 0.01f);
}

TEST_F(JointTest, AngularXLimitsFollowTheAxisSense) {
    struct Case {
        float torque;
        float expected;
    } cases[] = {{+2000, 40}, {-2000, -10}};
    for (const Case& c : cases) {
        Rigidbody* rb = Box({0, 20, 0}, {1, 1, 1}, 10);
        rb->SetUseGravity(false);
        auto* j = rb->gameObject()->AddComponent<ConfigurableJoint>();
        Pivot(j, M::Limited, M::Locked, M::Locked);
        j->SetLowAngularXLimit({-10});
        j->SetHighAngularXLimit({40});
        for (int i = 0; i < 100; ++i) {
            rb->AddTorque({c.torque, 0, 0});
            Steps(1);
        }
        EXPECT_NEAR(j->CurrentAngle(0), c.expected, 1.0f) << c.torque;
        // The same sense as Quaternion::AngleAxis about the joint's X axis (world X here).
        EXPECT_NEAR(Quaternion::Angle(rb->transform()->rotation(),
                                      Quaternion::AngleAxis(c.expected, Vector3::right())),
                    0.0f, 1.0f);
        EXPECT_NEAR(rb->transform()->position().y, 20.0f, 0.01f);
        DestroyImmediate(rb->gameObject());
    }
}

TEST_F(JointTest, AngularDriveTurnsOneHalfToTheTargetYaw) {
    // Two halves of an articulated vehicle floating in space, the pivot between them.
    Rigidbody* rear = Box({0, 10, -1.5f}, {2, 1, 3}, 3000);
    Rigidbody* front = Box({0, 10, 1.5f}, {2, 1, 3}, 3000);
    rear->SetUseGravity(false);
    front->SetUseGravity(false);
    auto* j = front->gameObject()->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(rear);
    Pivot(j, M::Locked, M::Limited, M::Locked);
    j->SetAngularYLimit({45});
    j->SetAnchor({0, 0, -1.5f});
    j->SetAngularYZDrive({200000, 20000});
    struct Case {
        float yaw;
    } cases[] = {{30}, {-30}, {0}};
    for (const Case& c : cases) {
        // As the drive model writes it: Euler angles read back in 0 ... 360, only y replaced.
        Vector3 e = j->targetRotation().eulerAngles();
        j->SetTargetRotation(Quaternion::Euler(e.x, c.yaw, e.z));
        Seconds(3);
        EXPECT_NEAR(RelativeYaw(rear->transform(), front->transform()), c.yaw, 1.5f) << c.yaw;
        EXPECT_NEAR(j->CurrentAngle(1), c.yaw, 1.5f) << c.yaw;
        // Still joined at the pivot.
        Vector3 pivotFront = front->transform()->TransformPoint(j->anchor());
        Vector3 pivotRear = rear->transform()->TransformPoint(j->connectedAnchor());
        EXPECT_LT(Vector3::Distance(pivotFront, pivotRear), 0.01f);
    }
}

TEST_F(JointTest, AngularDriveGivesWayBeyondItsMaximumForce) {
    // A 2 t beam 4 m long, pinned at one end to the world and free to pitch about the pin: gravity
    // pulls on it with about 39 kNm. The drive asks for it to stand 40 degrees above its rest with a
    // spring that on its own would lift it; only the cap decides.
    struct Case {
        float maximumForce; // Nm
        bool lifts;
    } cases[] = {{5000, false}, {1.0e6f, true}, {3.402823e38f, true}};
    for (const Case& c : cases) {
        Rigidbody* beam = Box({0, 20, 2}, {0.3f, 0.3f, 4}, 2000);
        auto* j = beam->gameObject()->AddComponent<ConfigurableJoint>();
        Pivot(j, M::Limited, M::Locked, M::Locked);
        j->SetAxis({1, 0, 0});
        j->SetLowAngularXLimit({-80});
        j->SetHighAngularXLimit({80});
        j->SetAnchor({0, 0, -2});
        j->SetAngularXDrive({5.0e6f, 5.0e5f, c.maximumForce});
        j->SetTargetRotation(Quaternion::AngleAxis(-40, Vector3::right()));
        Seconds(3);
        const float tipHeight = beam->transform()->TransformPoint({0, 0, 2}).y;
        if (c.lifts) {
            EXPECT_NEAR(j->CurrentAngle(0), -40.0f, 3.0f) << c.maximumForce;
            EXPECT_GT(tipHeight, 22.0f) << c.maximumForce;
        } else {
            // The drive's 5 kNm cannot hold the beam up: it hangs on its lower stop.
            EXPECT_LT(tipHeight, 17.0f) << c.maximumForce;
        }
        // The pin holds whatever the drive does.
        EXPECT_LT(Vector3::Distance(beam->transform()->TransformPoint(j->anchor()), {0, 20, 0}), 0.02f)
            << c.maximumForce;
        DestroyImmediate(beam->gameObject());
    }
}

TEST_F(JointTest, AnchorsMoveInPlaceEveryFrame) {
    Rigidbody* rb = Box({0, 5, 0});
    rb->SetUseGravity(false);
    auto* j = rb->gameObject()->AddComponent<ConfigurableJoint>();
    LockPosition(j);
    j->SetAutoConfigureConnectedAnchor(false);
    j->SetConnectedAnchor({0, 5, 0}); // world point: no connected body
    for (int i = 1; i <= 50; ++i) {
        j->SetAnchor({0, 0, 0.02f * static_cast<float>(i)});
        Steps(1);
    }
    Seconds(1);
    // The body hangs so that its anchor sits on the world point.
    EXPECT_NEAR(rb->transform()->position().z, -1.0f, 0.01f);
    EXPECT_NEAR(rb->transform()->position().y, 5.0f, 0.01f);
}

TEST_F(JointTest, AutoConfiguredConnectedAnchorIsWhereTheAnchorIs) {
    Rigidbody* a = Box({0, 0, 0});
    Rigidbody* b = Box({0, 0, 5});
    a->SetUseGravity(false);
    b->SetUseGravity(false);
    b->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* j = a->gameObject()->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(b);
    j->SetAnchor({0, 0, 2});
    j->SetConnectedAnchor({9, 9, 9}); // ignored while auto-configured
    Vector3 expected = b->transform()->InverseTransformPoint({0, 0, 2});
    EXPECT_EQ(j->connectedAnchor(), expected);
    j->SetAutoConfigureConnectedAnchor(false);
    EXPECT_EQ(j->connectedAnchor(), expected);
    j->SetConnectedAnchor({1, 2, 3});
    EXPECT_EQ(j->connectedAnchor(), Vector3(1, 2, 3));
}

TEST_F(JointTest, JointsSurviveTheirBodiesAndCanBeRemoved) {
    Rigidbody* load = Box({0, 20, 0}, {1, 1, 1}, 50);
    Rigidbody* holder = Box({0, 22, 0}, {1, 1, 1}, 50);
    holder->SetIsKinematic(true);
    auto* j = load->gameObject()->AddComponent<ConfigurableJoint>();
    LockPosition(j);
    j->SetConnectedBody(holder);
    Seconds(1);
    EXPECT_NEAR(load->transform()->position().y, 20.0f, 0.01f);
    EXPECT_TRUE(j->isConnected());
    // The connected body dies first: the joint lets go.
    DestroyImmediate(holder->gameObject());
    Seconds(1);
    EXPECT_FALSE(j->isConnected());
    EXPECT_LT(load->transform()->position().y, 17.0f);
    // A new partner, then the joint itself goes.
    Rigidbody* hook = Box(load->transform()->position() + Vector3(0, 2, 0));
    hook->SetIsKinematic(true);
    load->SetVelocity(Vector3::zero());
    j->SetConnectedBody(hook);
    Seconds(1);
    float held = load->transform()->position().y;
    EXPECT_NEAR(hook->transform()->position().y - held, 2.0f, 0.05f);
    Destroy(j);
    Seconds(1);
    EXPECT_LT(load->transform()->position().y, held - 3.0f);
}

TEST_F(JointTest, BlendedConnectedAnchorPullsATrailerOntoTheHitch) {
    // The hitch's way of coupling: the joint holds the trailer where it stands, then the connected
    // anchor is blended onto the tractor's hitch over half a second, one frame at a time.
    DestroyImmediate(tower->gameObject());
    Ground();
    TestVehicle tractor = Vehicle({0, -0.18f, 0});
    TestVehicle trailer = Vehicle({0.3f, -0.18f, -6.3f}, {}, true);
    tractor.Drive(0, 5000);
    trailer.Drive(0, 0);
    Seconds(1);
    Vector3 hitchLocal{0, 0.8f, -2.6f}; // on the tractor
    Vector3 eyeLocal{0, 0.8f, 3.0f};    // on the trailer
    auto* joint = trailer.root->AddComponent<ConfigurableJoint>();
    Drawbar(joint);
    joint->SetConnectedBody(tractor.body);
    joint->SetAnchor(eyeLocal);
    Vector3 start = joint->connectedAnchor();
    EXPECT_EQ(start, tractor.root->InverseTransformPoint(trailer.root->TransformPoint(eyeLocal)));
    joint->SetAutoConfigureConnectedAnchor(false);
    for (float t = 0; t <= 1.0f; t += 2 * 0.02f) {
        joint->SetConnectedAnchor(Vector3::Slerp(start, hitchLocal, t));
        Steps(1);
    }
    joint->SetConnectedAnchor(hitchLocal);
    Seconds(1);
    Vector3 eye = trailer.root->TransformPoint(eyeLocal);
    Vector3 hitch = tractor.root->TransformPoint(hitchLocal);
    EXPECT_LT(Vector3::Distance(eye, hitch), 0.02f);

    // Towed away: the trailer follows at the hitch.
    tractor.Drive(1500, 0);
    Seconds(5);
    EXPECT_GT(tractor.root->position().z, 3.0f);
    eye = trailer.root->TransformPoint(eyeLocal);
    hitch = tractor.root->TransformPoint(hitchLocal);
    EXPECT_LT(Vector3::Distance(eye, hitch), 0.03f);
}

TEST_F(JointTest, PitchWindowMovedEveryFrameLiftsAMountedBody) {
    // An implement's height control: the 0.1-degree window of angular X slides with the arm.
    Rigidbody* plough = Box({0, 1, -3.5f}, {2, 0.5f, 2}, 800);
    auto* joint = plough->gameObject()->AddComponent<ConfigurableJoint>();
    ThreePoint(joint, 0);
    joint->SetConnectedBody(tower);
    joint->SetAnchor({0, 0, 1.5f});
    struct Case {
        float low;
    } cases[] = {{10}, {-8}, {0}};
    for (const Case& c : cases) {
        float from = joint->lowAngularXLimit().limit;
        for (int i = 1; i <= 50; ++i) {
            float low = from + (c.low - from) * static_cast<float>(i) / 50.0f;
            SoftJointLimit l = joint->lowAngularXLimit();
            l.limit = low;
            joint->SetLowAngularXLimit(l);
            l.limit = low + 0.1f;
            joint->SetHighAngularXLimit(l);
            DriveTower(1);
        }
        Seconds(0.5f);
        EXPECT_NEAR(joint->CurrentAngle(0), c.low + 0.05f, 0.3f) << c.low;
        Quaternion relative =
            Quaternion::Inverse(tower->transform()->rotation()) * plough->transform()->rotation();
        EXPECT_NEAR(Quaternion::Angle(relative, Quaternion::AngleAxis(c.low, Vector3::right())), 0.0f, 0.4f)
            << c.low;
    }
}
