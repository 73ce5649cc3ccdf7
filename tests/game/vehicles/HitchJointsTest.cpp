// The drawbar coupling on real physics: how far a trailer folds about the pin before the joint stops
// it, from whatever heading it was coupled at, and that a trailer swinging into the tower's wheels is
// stopped by them rather than passing through.
//
// No gravity and no ground: a kinematic tower and a trailer turned about the pin by a steady torque,
// as reversing with the wheel turned would fold it.
#include "game/vehicles/HitchJoints.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr Vector3 kHitch{0, 0.5f, -1.5f}; // the tower's drawbar pin, in the tower's frame
constexpr float kEyeAhead = 2.5f;         // the trailer's eye ahead of its origin

struct DrawbarFold : ::testing::Test {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::PhysicsWorld> physics = std::make_unique<engine::PhysicsWorld>(*world);
    engine::ManualDriver driver{*world, 1.0f / 60.0f};
    GameObject* tower = nullptr;
    GameObject* trailer = nullptr;
    engine::Rigidbody* trailerBody = nullptr;

    static engine::BoxCollider* Box(GameObject* owner, Vector3 size, Vector3 centre) {
        auto* box = owner->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetCenter(centre);
        return box;
    }

    // A tower 3 m long and 1.3 m wide, optionally with a wheel each side standing out to 1.2 m
    // beside the pin, just ahead of it.
    void BuildTower(bool wheels) {
        tower = GameObject::Create("tower");
        auto* body = tower->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        Box(tower, {1.3f, 1.0f, 3.0f}, {0, 1.0f, 0});
        if (wheels)
            for (float side : {-1.0f, 1.0f})
                Box(tower, {0.4f, 1.0f, 1.4f}, {side * 1.0f, 0.5f, -0.9f});
    }

    // A trailer 2 m wide whose box starts 1 m behind its eye, standing `fold` degrees (positive to the
    // right) from the tower's heading with its eye on the pin, coupled there.
    engine::ConfigurableJoint* Couple(float fold) {
        trailer = GameObject::Create("trailer");
        const Quaternion heading = Quaternion::Euler(0, fold, 0);
        trailer->SetRotation(heading);
        trailer->SetPosition(kHitch - heading * Vector3(0, 0, kEyeAhead));
        trailerBody = trailer->AddComponent<engine::Rigidbody>();
        trailerBody->SetMass(2000.0f);
        trailerBody->SetAngularDrag(0.5f);
        trailerBody->SetUseGravity(false);
        Box(trailer, {2.0f, 0.8f, 3.0f}, {0, 0, kEyeAhead - 1.0f - 1.5f});
        auto* joint = trailer->AddComponent<engine::ConfigurableJoint>();
        const Vector3 eye{0, 0, kEyeAhead};
        ApplyDrawbarJoint(*joint, tower->GetComponent<engine::Rigidbody>(), eye, eye);
        return joint;
    }

    // The trailer's heading from the tower's, degrees, positive to the right.
    float Fold() const {
        const Vector3 ahead = Quaternion::Inverse(tower->rotation()) * trailer->rotation() * Vector3(0, 0, 1);
        return std::atan2(ahead.x, ahead.z) * engine::Mathf::Rad2Deg;
    }

    // Turns the trailer about the pin for `seconds` (torque positive: to the right) and returns the
    // fold it came to rest at.
    float Swing(float torque, float seconds = 4.0f) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            trailerBody->AddTorque({0, torque, 0});
            driver.Step();
        }
        return Fold();
    }
};

TEST_F(DrawbarFold, StopsAtTheSameFoldEitherSideOfStraightWhateverItWasCoupledAt) {
    struct Case {
        const char* name;
        float coupledAt; // degrees from straight
        float torque;
        float stopsAt;
    };
    const float L = kDrawbarFoldLimit;
    const Case cases[] = {
        {"straight, folded right", 0, 30000, L},
        {"straight, folded left", 0, -30000, -L},
        {"coupled 30 degrees right, folded right", 30, 30000, L},
        {"coupled 30 degrees right, folded left", 30, -30000, -L},
        {"coupled 50 degrees left, folded right", -50, 30000, L},
        // Coupled folded further than a drawbar goes: it only straightens.
        {"coupled 100 degrees left, pushed further left", -100, -30000, -100},
        {"coupled 100 degrees left, folded right", -100, 30000, L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildTower(false);
        engine::ConfigurableJoint* joint = Couple(c.coupledAt);
        EXPECT_TRUE(joint->enableCollision());
        const float fold = Swing(c.torque);
        EXPECT_NEAR(fold, c.stopsAt, 3.0f);
        EXPECT_LT(
            Vector3::Distance(trailer->TransformPoint({0, 0, kEyeAhead}), tower->TransformPoint(kHitch)),
            0.05f)
            << "the eye stays on the pin";
        engine::DestroyImmediate(trailer);
        engine::DestroyImmediate(tower);
    }
}

TEST_F(DrawbarFold, ATrailerSwingingIntoTheTowersWheelsStopsAtThem) {
    BuildTower(true);
    Couple(0);
    // The box's front corner reaches the wheel at about 65 degrees, short of the drawbar's own stop.
    const float fold = Swing(30000);
    EXPECT_GT(fold, 45.0f) << "it does fold until it meets the wheel";
    EXPECT_LT(fold, 72.0f) << "the wheel stops it";
}

TEST(DrawbarSwingWindow, KeepsTheFoldWithinTheLimitOfStraightAndTheStartingPoseInside) {
    struct Case {
        float restFold, low, high;
    };
    for (Case c : {Case{0, -80, 80}, Case{30, -110, 50}, Case{-50, -30, 130}, Case{100, -180, 0},
                   Case{-100, 0, 180}, Case{170, -180, 0}, Case{-190, -180, 0}}) {
        const SwingWindow w = DrawbarSwingWindow(c.restFold, 80.0f);
        EXPECT_FLOAT_EQ(w.low, c.low) << c.restFold;
        EXPECT_FLOAT_EQ(w.high, c.high) << c.restFold;
    }
}

} // namespace
