// The player on foot: push, speed cap, jump, touch look, flashlight, and getting in and out of vehicles.
#include "FarmFixture.h"

#include "platform/math/Mathf.h"

#include <cmath>

using namespace farmtest;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

float Yaw(const engine::Transform* t) {
    return t->eulerAngles().y;
}

class PlayerFixture : public FarmFixture {
protected:
    engine::Rigidbody* Body() const { return Player()->GetComponent<engine::Rigidbody>(); }

    // Lifts the character into the air without gravity, so only its own push moves it.
    void Float() {
        Body()->SetUseGravity(false);
        Body()->SetVelocity(Vector3::zero());
        Player()->transform()->SetPosition({0, 20, 0});
    }
    void Seconds(float s) { Frame(static_cast<int>(s * 60.0f + 0.5f)); }
};

} // namespace

TEST_F(PlayerFixture, CameraSeesAsFarAsTheViewDistanceSetting) {
    UseFreshPreferences("scenecontroller_view");
    struct Case {
        int stored; // -1: nothing stored
        float farClip;
    };
    for (Case c : {Case{-1, 700.0f}, Case{3, 300.0f}, Case{10, 1000.0f}}) {
        SCOPED_TRACE(c.stored);
        Reset();
        if (c.stored >= 0) engine::PreferenceStore::SetInt("viewDistance", c.stored);
        Build({});
        EXPECT_EQ(CameraFarClip(Player()), c.farClip);
    }
}

// The push is normalised: only the direction of the stick counts, not how far it is deflected.
TEST_F(PlayerFixture, AnyDeflectionPushesWithTheSameForce) {
    struct Case {
        const char* what;
        Vector2 stick;
        float speed;
        Vector2 direction; // expected (right, forward) unit direction; zero: no push
    };
    const float d = std::sqrt(0.5f);
    const std::vector<Case> cases = {
        {"full forward", {0, 1}, 12, {0, 1}},           {"a little forward", {0, 0.15f}, 12, {0, 1}},
        {"half right", {0.5f, 0}, 12, {1, 0}},          {"diagonal, small", {-0.2f, 0.2f}, 12, {-d, d}},
        {"diagonal, full", {-0.7f, 0.7f}, 12, {-d, d}}, {"centred", {0, 0}, 12, {0, 0}},
        {"standing character", {0, 1}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Build({});
        Frame();
        Player()->speed = c.speed;
        Float();
        joystick->SetInput(c.stick);
        Seconds(0.3f);
        const Vector3 v = Body()->velocity();
        const engine::Transform* t = Player()->transform();
        if (c.direction.x == 0 && c.direction.y == 0) {
            EXPECT_LT(v.magnitude(), 1e-4f);
            continue;
        }
        // 10 N on 1 kg for 0.3 s.
        EXPECT_NEAR(v.magnitude(), 3.0f, 0.25f);
        const Vector3 expected = t->right() * c.direction.x + t->forward() * c.direction.y;
        EXPECT_NEAR(Vector3::Dot(v.normalized(), expected), 1.0f, 1e-3f);
    }
}

TEST_F(PlayerFixture, SmallAndFullDeflectionGiveIdenticalMotion) {
    std::vector<Vector3> velocities;
    for (float deflection : {0.1f, 1.0f}) {
        Reset();
        Build({});
        Frame();
        Float();
        joystick->SetInput({0, deflection});
        Seconds(0.5f);
        velocities.push_back(Body()->velocity());
    }
    EXPECT_EQ(velocities[0], velocities[1]);
}

TEST_F(PlayerFixture, SpeedIsCappedAtTenAlsoWhenFalling) {
    Build({});
    Frame();
    Player()->transform()->SetPosition({0, 150, 0});
    float fastest = 0;
    for (int i = 0; i < 180; ++i) {
        Frame();
        fastest = std::max(fastest, Body()->velocity().magnitude());
    }
    // The cap acts before the step's gravity, so a falling body may carry one step of gravity more.
    EXPECT_LE(fastest, 10.0f + 9.81f * 0.02f + 1e-3f);
    EXPECT_GT(fastest, 9.9f);
    EXPECT_GT(Player()->transform()->position().y, 100.0f); // free fall would be 44 m lower
}

// A heavy body that hits the character and then stops (a tractor braking as it touches a person)
// shoves it, no faster than a person stumbles, whichever way it came from.
TEST_F(PlayerFixture, AHitFromAHeavyBodyShovesNoFasterThanAStumble) {
    struct Case {
        const char* what;
        Vector3 direction;
    };
    for (const Case c :
         {Case{"from behind", {0, 0, 1}}, Case{"from the side", {-1, 0, 0}}, Case{"from below", {0, 1, 0}}}) {
        SCOPED_TRACE(c.what);
        Reset();
        Build({});
        Frame();
        Float();
        const Vector3 at = Player()->transform()->position();
        engine::GameObject* o = engine::GameObject::Create("Ram");
        o->SetPosition(at - c.direction * 3.0f);
        o->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
        auto* ram = o->AddComponent<engine::Rigidbody>();
        ram->SetMass(5000);
        ram->SetUseGravity(false);
        ram->SetVelocity(c.direction * 12.0f);
        int frames = 0;
        while (Body()->velocity().magnitude() < 0.5f && frames < 60) {
            Frame();
            ++frames;
        }
        ASSERT_LT(frames, 60) << "the ram never reached the character";
        ram->SetVelocity(Vector3::zero());
        ram->SetIsKinematic(true);
        float fastest = 0;
        for (int i = 0; i < 30; ++i) {
            Frame();
            fastest = std::max(fastest, Body()->velocity().magnitude());
        }
        EXPECT_LE(fastest, PlayerController::kMaxShoveSpeed + 0.05f);
        EXPECT_GT(fastest, 1.0f) << "it is still shoved";
    }
}

TEST_F(PlayerFixture, JumpOnlyFromTheGroundAndOncePerLanding) {
    Build({});
    Frame(90); // settle on the ground
    ASSERT_TRUE(Player()->isGrounded);

    Body()->SetVelocity({2, -0.5f, 0});
    gc->PlayerJump();
    EXPECT_FALSE(Player()->isGrounded);
    EXPECT_EQ(Body()->velocity(), Vector3(2, 5, 0));

    // A second press before the next ground test does nothing.
    Body()->SetVelocity({2, 1, 0});
    gc->PlayerJump();
    EXPECT_EQ(Body()->velocity(), Vector3(2, 1, 0));

    Body()->SetVelocity({0, 5, 0});
    Frame(6); // airborne
    EXPECT_FALSE(Player()->isGrounded);
    const Vector3 airborne = Body()->velocity();
    gc->PlayerJump();
    EXPECT_EQ(Body()->velocity(), airborne);

    // Back on the ground, a physics step finds it and the next jump is allowed.
    int frames = 0;
    while (!Player()->isGrounded && frames < 300) {
        Frame();
        ++frames;
    }
    ASSERT_TRUE(Player()->isGrounded);
    gc->PlayerJump();
    EXPECT_NEAR(Body()->velocity().y, 5.0f, 1e-5f);
}

TEST_F(PlayerFixture, FlashlightToggles) {
    Build({});
    EXPECT_FALSE(FlashlightOn(Player()));
    gc->PlayerFlasLight();
    EXPECT_TRUE(FlashlightOn(Player()));
    gc->PlayerFlasLight();
    EXPECT_FALSE(FlashlightOn(Player()));
}

// Only the first finger that is not on a control turns the view, and only one finger per frame.
TEST_F(PlayerFixture, TouchLookUsesTheFirstFingerOffTheControls) {
    struct Finger {
        bool onButton;
        Vector2 move;
    };
    struct Case {
        const char* what;
        std::vector<Finger> fingers;
        float turn; // pixels of horizontal movement that turn the view
    };
    const std::vector<Case> cases = {
        {"one finger on the free screen", {{false, {30, 0}}}, 30},
        {"one finger on a button", {{true, {30, 0}}}, 0},
        {"first on a button, second free", {{true, {30, 0}}, {false, {-60, 0}}}, -60},
        {"both free: the first only", {{false, {30, 0}}, {false, {-60, 0}}}, 30},
        {"both on buttons", {{true, {30, 0}}, {true, {-60, 0}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Build({});
        Frame();
        const Vector2 button = Centre(jumpButton->gameObject());
        std::vector<Vector2> at;
        for (size_t i = 0; i < c.fingers.size(); ++i) {
            at.push_back(c.fingers[i].onButton ? button + Vector2(0, 10.0f * i)
                                               : Vector2(700.0f + 200.0f * i, 600));
            engine::Input::InjectFingerDown(static_cast<int>(i), at[i]);
        }
        Frame();
        const float before = Yaw(Player()->transform());
        for (size_t i = 0; i < c.fingers.size(); ++i)
            engine::Input::InjectFingerMove(static_cast<int>(i), at[i] + c.fingers[i].move);
        Frame();
        const float turned = engine::Mathf::DeltaAngle(before, Yaw(Player()->transform()));
        EXPECT_NEAR(turned, c.turn * 10.0f / 60.0f, 1e-3f);
        for (size_t i = 0; i < c.fingers.size(); ++i)
            engine::Input::InjectFingerUp(static_cast<int>(i));
        Frame();
    }
}

TEST_F(PlayerFixture, VerticalDragTiltsTheCameraWithoutLimit) {
    Build({});
    Frame();
    engine::Transform* camera = Player()->_camera.get();
    engine::Touch touch{0, engine::TouchPhase::Moved, {500, 500}, {0, 30}};
    Player()->RotateCam(touch);
    // Outside a frame the scaled frame time is the last frame's.
    const float step = engine::Time::deltaTime() * 30 * -10;
    EXPECT_NEAR(engine::Mathf::WrapAngle180(camera->localEulerAngles().x), step, 1e-3f);
    for (int i = 0; i < 200; ++i)
        Player()->RotateCam(touch);
    // Far past straight up: the tilt keeps going.
    EXPECT_NEAR(Quaternion::Angle(camera->localRotation(), Quaternion::Euler(201 * step, 0, 0)), 0.0f, 0.05f);
}

TEST_F(PlayerFixture, EnteringTakesTheNearestVehicleAndRemovesTheCharacter) {
    Build({{{10, 1, 0}}, {{-10, 1, 0}}});
    Frame();
    Player()->transform()->SetPosition({-8.5f, 1, 0});
    Frame();
    ASSERT_EQ(gc->closestTractor.get(), tractors[1]->gameObject());
    engine::Handle<PlayerController> walker = gc->playerController;
    LeaveDrivingControlsSet(0.4f, 0.3f);

    gc->EnterTractor();
    EXPECT_FALSE(gc->isWalking);
    EXPECT_EQ(gc->activeVehicleNumber, 1);
    EXPECT_TRUE(tractors[1]->isEntered);
    EXPECT_FALSE(tractors[0]->isEntered);
    EXPECT_TRUE(vehiclePanel->activeSelf());
    EXPECT_FALSE(walkPanel->activeSelf());
    EXPECT_FALSE(enterButton->activeSelf());
    EXPECT_TRUE(exitButton->activeSelf());
    ExpectDrivingControlsCleared();
    Frame();
    EXPECT_FALSE(walker);
    EXPECT_EQ(engine::GameObject::FindWithTag("Player"), nullptr);
}

TEST_F(PlayerFixture, ATaggedObjectOutsideTheVehicleListCannotBeEntered) {
    Build({{{30, 1, 0}}});
    Frame();
    engine::GameObject* stray = engine::GameObject::Create("stray");
    stray->SetTag("tractor");
    stray->SetPosition({0, 1, 2});
    stray->AddComponent<engine::BoxCollider>();
    stray->AddComponent<TractorController>();
    Player()->transform()->SetPosition({0, 1, 0});
    Frame();
    ASSERT_EQ(gc->closestTractor.get(), stray);
    gc->EnterTractor();
    Frame();
    EXPECT_TRUE(gc->isWalking);
    EXPECT_TRUE(Player());
    EXPECT_FALSE(tractors[0]->isEntered);
}

// The new character stands at the exit point, turned only about the vertical axis.
TEST_F(PlayerFixture, LeavingPlacesAFreshCharacterUprightAtTheExitPoint) {
    struct Case {
        const char* what;
        Vector3 tractorEuler;
        Vector3 exitEuler;
        float yaw; // expected heading; NaN: compare with the exit point's own turn about the vertical
    };
    const std::vector<Case> cases = {
        {"level", {0, 0, 0}, {0, 40, 0}, 40},
        {"nose up on a slope", {12, 0, 0}, {0, 40, 0}, 40},
        {"sideways on a slope", {0, 70, 9}, {0, 0, 0}, std::nanf("")},
        {"pitched and rolled", {8, -30, 6}, {0, 15, 0}, std::nanf("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Build({{{0, 1, 2}, {1, 1, 1}, c.exitEuler}});
        tractors[0]->transform()->SetRotation(Quaternion::Euler(c.tractorEuler));
        Frame();
        gc->PlayerFlasLight(); // the old character's state must not carry over
        gc->ChangeTractor();
        Frame();
        engine::Transform* exit = tractors[0]->exitPoint.get();
        gc->ExitTractor();
        ASSERT_TRUE(Player());
        EXPECT_TRUE(gc->isWalking);
        EXPECT_FALSE(tractors[0]->isEntered);
        EXPECT_EQ(gc->activeVehicleNumber, 0);
        EXPECT_FALSE(vehiclePanel->activeSelf());
        EXPECT_TRUE(walkPanel->activeSelf());
        EXPECT_TRUE(enterButton->activeSelf());
        EXPECT_FALSE(exitButton->activeSelf());
        EXPECT_FALSE(FlashlightOn(Player()));
        EXPECT_EQ(CameraFarClip(Player()), 700.0f);

        const engine::Transform* t = Player()->transform();
        EXPECT_EQ(t->position(), exit->position());
        EXPECT_NEAR(Vector3::Dot(t->up(), Vector3::up()), 1.0f, 1e-5f);
        const Quaternion q = exit->rotation();
        const Quaternion twist = Quaternion(0, q.y, 0, q.w).normalized();
        EXPECT_LT(Quaternion::Angle(t->rotation(), twist), 0.01f);
        if (!std::isnan(c.yaw)) {
            EXPECT_NEAR(engine::Mathf::DeltaAngle(Yaw(t), c.yaw), 0.0f, 0.01f);
        }
        // Its heading points where the exit point's forward points, seen from above.
        Vector3 f = exit->forward();
        f.y = 0;
        EXPECT_GT(Vector3::Dot(t->forward(), f.normalized()), 0.98f);
    }
}

TEST_F(PlayerFixture, AfterLeavingTheSearchCorrectsTheEnterButton) {
    Build({{{0, 1, 30}}});
    Frame();
    gc->ChangeTractor();
    Frame();
    tractors[0]->exitPoint->SetLocalPosition({0, 0, -10}); // far from the vehicle's collider
    gc->ExitTractor();
    EXPECT_TRUE(enterButton->activeSelf());
    Frame();
    EXPECT_FALSE(enterButton->activeSelf());
}
