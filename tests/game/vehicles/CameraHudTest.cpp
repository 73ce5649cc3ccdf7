// Camera gestures through the real input and UI systems: a finger that starts on a HUD control
// belongs to that control, not to the camera.
#include "VehicleFixture.h"

#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/render/Overlay2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"
#include "platform/ui/UISystem.h"

#include <cmath>

using namespace engine;

namespace {
float Yaw(GameObject* cam) {
    return Mathf::WrapAngle180(cam->localEulerAngles().y);
}
} // namespace

struct VehicleCameraHudTest : VehicleFixture {
    InputSystem input;
    UISystem ui;
    SystemRegistration inputJoined{*world, input};
    SystemRegistration uiJoined{*world, ui};
    Image* button = nullptr;

    void SetUp() override {
        Input::Reset();
        Overlay2D::Get().SetScreenSize(1920, 1080);
        Canvas* canvas = UIFactory::CreateCanvas("Hud");
        button = UIFactory::CreateImage(canvas->gameObject(), "button", {0, 0}, {200, 200}, {300, 300},
                                        {0, 0, 0, 0.5f});
    }
    void TearDown() override {
        Input::Reset();
        Overlay2D::Get().Clear();
    }
    Vector2 ButtonCentre() const {
        return RectTransform::LayoutOf(button->gameObject()).ScreenRect().center();
    }
    float Distance() const { return Vector3::Distance(outdoorCam->position(), cameraTarget->position()); }
    // A finger pressed at start, then dragged right by 10 pixels a frame.
    void DragFrom(Vector2 start, int finger, int frames) {
        Input::InjectFingerDown(finger, start);
        Step();
        for (int i = 1; i <= frames; ++i) {
            Input::InjectFingerMove(finger, start + Vector2{10.0f * i, 0});
            Step();
        }
    }
};

TEST_F(VehicleCameraHudTest, DragStartingOnAHudControlLeavesTheCameraAlone) {
    Build();
    Float();
    tc->EnterTractor();
    Step();
    float yaw = Yaw(outdoorCam);
    DragFrom(ButtonCentre(), 0, 6); // 60 px stays on the 300 px button
    EXPECT_NEAR(Yaw(outdoorCam), yaw, 1e-3f);
    Input::InjectFingerUp(0);
    Step();

    DragFrom({1500, 800}, 0, 6);
    EXPECT_GT(std::fabs(Mathf::WrapAngle180(Yaw(outdoorCam) - yaw)), 1.0f);
}

TEST_F(VehicleCameraHudTest, SecondFingerOffTheHudStillTurnsTheCamera) {
    Build();
    Float();
    tc->EnterTractor();
    Step();
    float yaw = Yaw(outdoorCam);
    Input::InjectFingerDown(0, ButtonCentre()); // holding a control
    Step();
    DragFrom({1500, 800}, 1, 6);
    EXPECT_GT(std::fabs(Mathf::WrapAngle180(Yaw(outdoorCam) - yaw)), 1.0f);
    EXPECT_NEAR(Distance(), CameraRestDistance(), 0.05f); // a one-finger turn, not a pinch
}
