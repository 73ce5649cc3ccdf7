// The vehicle's cameras: orbit pitch band, pinch zoom limits, the collision push, switching between
// outdoor and cab camera, and gestures that start on a HUD control.
#include "VehicleFixture.h"

#include "game/vehicles/CameraCollisionControl.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/physics/SphereCollider.h"

#include <cmath>
#include <string>

using namespace engine;

namespace {

float Pitch(GameObject* cam) {
    return Mathf::WrapAngle180(cam->localEulerAngles().x);
}
float Yaw(GameObject* cam) {
    return Mathf::WrapAngle180(cam->localEulerAngles().y);
}

Touch Drag(Vector2 delta, TouchPhase phase = TouchPhase::Moved, int finger = 0) {
    return Touch{finger, phase, {500, 500}, delta};
}

} // namespace

struct VehicleCameraTest : VehicleFixture {
    // Turns the outdoor camera about the target to a pitch, as an earlier drag would have.
    void PitchTo(float degrees) {
        GameObject* cam = outdoorCam;
        cam->RotateAround(cameraTarget->position(), cam->right(), degrees - Pitch(cam));
    }
    float Distance() const { return Vector3::Distance(outdoorCam->position(), cameraTarget->position()); }
};

TEST_F(VehicleCameraTest, OutdoorPitchStaysInItsBandAndOnlyComesBackFromOutside) {
    struct Case {
        float start;
        float dy; // pixels; a downward drag (negative) pitches the camera up
        bool moves;
    };
    const Case cases[] = {
        {30.0f, -30.0f, true},  {30.0f, 30.0f, true},   {79.0f, -30.0f, true}, // inside the band
        {85.0f, -30.0f, false}, {85.0f, 30.0f, true},                          // above 80 only down
        {-15.0f, 30.0f, false}, {-15.0f, -30.0f, true},                        // below -10 only up
    };
    Build();
    tc->EnterTractor();
    float dt = Time::deltaTime();
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start) + " dy " + std::to_string(c.dy));
        PitchTo(c.start);
        ASSERT_NEAR(Pitch(outdoorCam), c.start, 1e-2f);
        tc->CameraControlAndZoom(Drag({0, c.dy}));
        EXPECT_FLOAT_EQ(tc->vehicleCameras().PitchStep(), dt * c.dy * -6.0f);
        float expected = c.moves ? c.start + tc->vehicleCameras().PitchStep() : c.start;
        EXPECT_NEAR(Pitch(outdoorCam), expected, 1e-2f);
        EXPECT_NEAR(Distance(), CameraRestDistance(), 1e-3f); // an orbit keeps the distance
    }
}

TEST_F(VehicleCameraTest, RepeatedUpwardDragsStopPastEightyDegrees) {
    Build();
    tc->EnterTractor();
    for (int i = 0; i < 200; ++i)
        tc->CameraControlAndZoom(Drag({0, -60}));
    float pitch = Pitch(outdoorCam);
    EXPECT_GE(pitch, 80.0f);
    EXPECT_LT(pitch, 80.0f + 6.0f + 1e-3f); // at most one step beyond the band
}

TEST_F(VehicleCameraTest, SidewaysDragOrbitsAroundTheTargetOnlyWhileMoving) {
    Build();
    tc->EnterTractor();
    float dt = Time::deltaTime();
    tc->CameraControlAndZoom(Drag({30, 0}, TouchPhase::Stationary));
    EXPECT_NEAR(Yaw(outdoorCam), 0.0f, 1e-3f);
    tc->CameraControlAndZoom(Drag({30, 0}));
    EXPECT_NEAR(Yaw(outdoorCam), dt * 30 * 10, 1e-2f);
    EXPECT_NEAR(Distance(), CameraRestDistance(), 1e-3f);
}

TEST_F(VehicleCameraTest, PinchZoomRespectsTheDistanceLimits) {
    struct Case {
        float distance;
        bool closing;  // fingers move together: the camera backs off
        int direction; // expected change of the camera's local z: -1 back, +1 in, 0 none
    };
    const Case cases[] = {
        {8.0f, true, -1},   {8.0f, false, +1}, // between the limits both ways work
        {3.0f, true, -1},   {3.0f, false, 0},  // too close: only backing off
        {13.0f, false, +1}, {13.0f, true, 0},  // too far: only coming in
        {4.0f, true, 0},    {12.0f, false, 0}, // exactly on a limit counts as outside the band
    };
    Build();
    tc->EnterTractor();
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance) + (c.closing ? " closing" : " spreading"));
        tc->distanceBetweenTractorAndCamera = c.distance;
        float d = c.closing ? 10.0f : -10.0f;
        Touch a{0, TouchPhase::Moved, {100, 100}, {d, 0}};
        Touch b{1, TouchPhase::Moved, {200, 100}, {-d, 0}};
        float before = outdoorCam->localPosition().z;
        tc->CameraControlAndZoom(a, b);
        float change = outdoorCam->localPosition().z - before;
        if (c.direction == 0)
            EXPECT_FLOAT_EQ(change, 0.0f);
        else
            EXPECT_NEAR(change, c.direction * 20.0f * Time::deltaTime() * 0.25f, 1e-4f);
    }
    // The cab camera does not zoom.
    tc->ChangeCamera();
    tc->distanceBetweenTractorAndCamera = 8.0f;
    float before = outdoorCam->localPosition().z;
    tc->CameraControlAndZoom(Touch{0, TouchPhase::Moved, {100, 100}, {10, 0}},
                             Touch{1, TouchPhase::Moved, {200, 100}, {-10, 0}});
    EXPECT_FLOAT_EQ(outdoorCam->localPosition().z, before);
}

TEST_F(VehicleCameraTest, CollisionPushRespectsTheMinimumDistanceAndIgnoredColliders) {
    struct Case {
        const char* tag;
        float distance;
        bool pushes;
    };
    const Case cases[] = {
        {"Untagged", 8.0f, true},
        {"ignoreCollision", 8.0f, false},
        {"Untagged", 4.0f, false}, // at the minimum
        {"Untagged", 3.0f, false}, // inside it
    };
    Build();
    tc->EnterTractor();
    auto* control = outdoorCam->AddComponent<cameraCollisionControl>();
    control->tc.Reset(tc);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.distance));
        GameObject* wall = GameObject::Create("wall");
        wall->SetTag(c.tag);
        auto* collider = wall->AddComponent<BoxCollider>();
        tc->distanceBetweenTractorAndCamera = c.distance;
        for (bool enter : {true, false}) {
            float before = outdoorCam->localPosition().z;
            if (enter)
                control->OnTriggerEnter(collider);
            else
                control->OnTriggerStay(collider);
            float change = outdoorCam->localPosition().z - before;
            if (c.pushes)
                EXPECT_NEAR(change, Time::deltaTime() * 13.0f, 1e-4f);
            else
                EXPECT_FLOAT_EQ(change, 0.0f);
        }
        Destroy(wall);
    }
}

TEST_F(VehicleCameraTest, SceneryInsideTheCameraTriggerPushesTheCameraInUpToTheMinimum) {
    for (const char* tag : {"Untagged", "ignoreCollision"}) {
        SCOPED_TRACE(tag);
        Build();
        Float();
        tc->EnterTractor();
        Seconds(1); // the camera target catches up with the lifted vehicle
        ASSERT_NEAR(Distance(), CameraRestDistance(), 0.05f);
        auto* trigger = outdoorCam->AddComponent<SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(0.5f);
        outdoorCam->AddComponent<cameraCollisionControl>()->tc.Reset(tc);
        // A wall behind the vehicle, around the camera, reaching well past the minimum distance.
        GameObject* wall = GameObject::Create("wall");
        wall->SetTag(tag);
        wall->SetPosition(outdoorCam->position() + Vector3{0, 1, 1});
        wall->AddComponent<BoxCollider>()->SetSize({6, 2, 10});
        auto* wallBody = wall->AddComponent<Rigidbody>(); // a loose crate stack, floating like the vehicle
        wallBody->SetUseGravity(false);
        wallBody->SetMass(1000);
        Seconds(2);
        if (std::string(tag) == "ignoreCollision") {
            EXPECT_NEAR(Distance(), CameraRestDistance(), 0.05f);
        } else {
            EXPECT_LE(Distance(), 4.0f + 1e-3f);
            EXPECT_GT(Distance(), 4.0f - 0.3f); // stops within one push of the minimum
        }
        tc->ExitTractor();
        Destroy(wall);
        Destroy(root);
        wheelPhysics.clear();
        Step();
    }
}

TEST_F(VehicleCameraTest, SwitchingCamerasRestoresTheirRestPoses) {
    Build();
    Vector3 restPos = outdoorCam->localPosition();
    Quaternion restRot = outdoorCam->localRotation();
    Quaternion cabRest = indoorCam->localRotation();
    tc->EnterTractor();
    EXPECT_EQ(tc->activeCam, 0);
    // Orbit and zoom the outdoor camera away from its rest pose.
    tc->CameraControlAndZoom(Drag({40, -40}));
    tc->distanceBetweenTractorAndCamera = 8.0f;
    tc->CameraControlAndZoom(Touch{0, TouchPhase::Moved, {100, 100}, {10, 0}},
                             Touch{1, TouchPhase::Moved, {200, 100}, {-10, 0}});
    ASSERT_GT(Quaternion::Angle(outdoorCam->localRotation(), restRot), 1.0f);

    tc->ChangeCamera();
    EXPECT_EQ(tc->activeCam, 1);
    EXPECT_FALSE(outdoorCam->activeSelf());
    EXPECT_TRUE(indoorCam->activeSelf());
    EXPECT_LT(Quaternion::Angle(indoorCam->localRotation(), cabRest), 1e-3f);
    // The cab camera turns freely; a second switch and back restores it again.
    float dt = Time::deltaTime();
    tc->CameraControlAndZoom(Drag({30, 0}, TouchPhase::Stationary));
    EXPECT_NEAR(Yaw(indoorCam), dt * 30 * 10, 1e-2f);

    tc->ChangeCamera();
    EXPECT_EQ(tc->activeCam, 0);
    EXPECT_TRUE(outdoorCam->activeSelf());
    EXPECT_FALSE(indoorCam->activeSelf());
    EXPECT_LT(Vector3::Distance(outdoorCam->localPosition(), restPos), 1e-4f);
    EXPECT_LT(Quaternion::Angle(outdoorCam->localRotation(), restRot), 1e-3f);

    tc->ChangeCamera();
    EXPECT_LT(Quaternion::Angle(indoorCam->localRotation(), cabRest), 1e-3f);
    tc->ExitTractor();
    EXPECT_EQ(tc->activeCam, 0);
    EXPECT_FALSE(indoorCam->activeSelf());
}

TEST_F(VehicleCameraTest, FarClipComesFromTheViewDistanceSetting) {
    Build();
    EXPECT_FLOAT_EQ(outdoorCam->GetComponent<Camera>()->farClipPlane, 700.0f); // default 7 x 100
    EXPECT_FLOAT_EQ(indoorCam->GetComponent<Camera>()->farClipPlane, 700.0f);
}

namespace {

// Heading about the vertical axis in degrees, 0 along +Z and 90 along +X.
float Heading(Vector3 forward) {
    return std::atan2(forward.x, forward.z) * Mathf::Rad2Deg;
}

} // namespace

// Driving round a bend forwards or backwards swings the outdoor camera round behind the vehicle again,
// looking the way the vehicle points: the target follows the vehicle's heading, not just its position.
TEST_F(VehicleCameraTest, OutdoorCameraEndsBehindTheVehicleAfterATurn) {
    struct Case {
        const char* name;
        float throttle;
        float steering;
        float turnSign; // expected sign of the heading change
    };
    const Case cases[] = {
        {"left", 1.0f, -1.0f, -1.0f},
        {"right", 1.0f, 1.0f, 1.0f},
        {"reversing, steered right", -1.0f, 1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* ground = Ground();
        Build();
        tc->EnterTractor();
        const float startHeading = Heading(root->forward());
        tc->SetVerticalInput(c.throttle);
        Seconds(1);
        tc->SetHorizontalInput(c.steering);
        Seconds(4);
        tc->SetHorizontalInput(0);
        Seconds(1.5f);
        ASSERT_GT(std::fabs(ForwardSpeed()), 0.5f); // still driving: the camera has to keep up
        const float turned = Mathf::WrapAngle180(Heading(root->forward()) - startHeading);
        ASSERT_GT(turned * c.turnSign, 45.0f);

        const Vector3 camForward = outdoorCam->forward();
        EXPECT_LT(std::fabs(Mathf::WrapAngle180(Heading(camForward) - Heading(root->forward()))), 8.0f);
        const Vector3 offset = outdoorCam->position() - root->position();
        EXPECT_LT(Vector3::Dot(offset, root->forward()), 0.8f * cameraRest.z); // well behind it
        EXPECT_NEAR(Distance(), CameraRestDistance(), 0.5f);

        tc->ExitTractor();
        Destroy(cameraTarget); // it left the vehicle at start-up
        Destroy(root);
        Destroy(ground);
        wheelPhysics.clear();
        Step();
    }
}
