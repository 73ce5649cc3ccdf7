// Part clips that play forward or back from wherever they stand, and parts that roll with the
// distance their body travels.
#include "game/specializations/EulerUnwrap.h"
#include "game/vehicles/Animations.h"
#include "game/vehicles/SpeedRotatingPart.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Stands in for the implement or vehicle that owns the clips and runs their routines.
struct ClipOwner : Component {};

struct ClipTest : ::testing::Test {
    World world;
    ManualDriver driver{world, 0.1f};
    GameObject* owner = GameObject::Create("implement");
    ClipOwner* component = owner->AddComponent<ClipOwner>();
    GameObject* part = GameObject::Create("support");

    void SetUp() override {
        driver.Step(); // a frame behind us, so the first step of a clip sees a frame time of 0.1 s
    }
    // A clip sliding the part along x: the end pose at x = 0, the start pose at x = 3.
    std::shared_ptr<Animations> Slide(float startTime, float endTime) {
        auto clip = std::make_shared<Animations>();
        clip->_anim.animName = "lowering";
        clip->_anim.part.Reset(part);
        clip->_anim.startTrans = {3, 0, 0};
        clip->_anim.endTrans = {0, 0, 0};
        clip->_anim.startTime = startTime;
        clip->_anim.endTime = endTime;
        return clip;
    }
    // Steps until the clip's run ends (a bounded number of frames), recording x after every frame.
    std::vector<float> RunOut(Animations& clip, ManualDriver* frames = nullptr) {
        std::vector<float> xs;
        for (int i = 0; i < 200 && clip.animation.IsRunning(); ++i) {
            (frames ? *frames : driver).Step();
            xs.push_back(part->localPosition().x);
        }
        EXPECT_FALSE(clip.animation.IsRunning()) << "the run ends";
        return xs;
    }
};

// A window from 1 s to 3 s: nothing moves for the first second, then t = (counter - 1) / 3 rises to
// at most 2/3, so the part stops short of the start pose; the play head ends clamped at 3.
TEST_F(ClipTest, LateWindowWaitsAndNeverReachesTheStartPose) {
    part->SetLocalPosition({-5, 0, 0});
    auto clip = Slide(1, 3);
    clip->Play(*component, 1);
    std::vector<float> xs{part->localPosition().x};
    const auto rest = RunOut(*clip);
    xs.insert(xs.end(), rest.begin(), rest.end());

    int untouched = 0;
    while (untouched < static_cast<int>(xs.size()) && xs[untouched] == -5.0f)
        ++untouched;
    EXPECT_GE(untouched, 9) << "the play head needs a second to reach the window";
    EXPECT_LE(untouched, 10);
    for (size_t i = untouched + 1; i < xs.size(); ++i)
        EXPECT_GE(xs[i], xs[i - 1]) << "frame " << i;
    EXPECT_LE(xs.back(), 2.0f + 1e-4f) << "t never passes 2/3";
    EXPECT_GT(xs.back(), 1.8f) << "the last frame in the window is kept, not snapped back";
    EXPECT_FLOAT_EQ(clip->counter, 3.0f);
    EXPECT_EQ(clip->animation.state(), Routine::State::Created) << "a fresh routine waits for the next play";
}

// The part keeps the pose of the last frame inside the window, in either direction: with steps of
// 0.3 s in a window of 0 ... 1 that is t = 0.9 going forward and t = 0.1 going back.
struct LastPoseCase {
    const char* name;
    int32_t direction;
    float counterBefore;
    float lastT;
    float counterAfter;
};
class ClipLastPose : public ClipTest, public ::testing::WithParamInterface<LastPoseCase> {};

TEST_P(ClipLastPose, IsNotSnappedToTheWindowsEnd) {
    ManualDriver slow(world, 0.3f);
    slow.Step();
    auto clip = Slide(0, 1);
    clip->counter = GetParam().counterBefore;
    clip->Play(*component, GetParam().direction);
    RunOut(*clip, &slow);
    EXPECT_NEAR(part->localPosition().x, 3.0f * GetParam().lastT, 1e-4f);
    EXPECT_FLOAT_EQ(clip->counter, GetParam().counterAfter);
}

INSTANTIATE_TEST_SUITE_P(Directions, ClipLastPose,
                         ::testing::Values(LastPoseCase{"Forward", 1, 0.0f, 0.9f, 1.0f},
                                           LastPoseCase{"Backward", -1, 1.0f, 0.1f, 0.0f}),
                         [](const ::testing::TestParamInfo<LastPoseCase>& info) {
                             return std::string(info.param.name);
                         });

// Reversed halfway, the clip moves the part back from where it stands and ends at counter 0; the
// restarted run keeps the channels it chose on its first step.
TEST_F(ClipTest, ReversingHalfwayGoesBackFromWhereItStands) {
    auto clip = Slide(0, 2);
    clip->Play(*component, 1);
    driver.Step(9);
    const float halfway = part->localPosition().x;
    ASSERT_NEAR(clip->counter, 1.0f, 1e-4f);
    ASSERT_NEAR(halfway, 1.5f, 1e-3f);

    const Quaternion turned = Quaternion::Euler(0, 30, 0);
    part->SetLocalRotation(turned);
    clip->_anim.startRot = {90, 0, 0}; // a rotation channel added mid-play is not picked up
    clip->Play(*component, -1);
    const float firstBack = part->localPosition().x;
    EXPECT_LT(firstBack, halfway);
    EXPECT_NEAR(firstBack, halfway - 0.15f, 1e-3f) << "one step back from where it stood";
    const auto xs = RunOut(*clip);
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_LE(xs[i], xs[i - 1]);
    EXPECT_EQ(clip->counter, 0.0f);
    EXPECT_LT(Quaternion::Angle(part->localRotation(), turned), 1e-3f);
}

// A channel whose two poses are equal is never written, so another system may move it meanwhile;
// the differing channel blends.
enum class Channel { Translation, Rotation, Scale };
class ClipChannels : public ClipTest, public ::testing::WithParamInterface<Channel> {};

TEST_P(ClipChannels, OnlyTheDifferingChannelIsWritten) {
    auto clip = std::make_shared<Animations>();
    Animationn& a = clip->_anim;
    a.part.Reset(part);
    a.startTime = 0;
    a.endTime = 1;
    a.startRot = a.endRot = {10, 0, 0};
    a.startTrans = a.endTrans = {1, 1, 1};
    a.startScale = a.endScale = {2, 2, 2};
    switch (GetParam()) {
    case Channel::Translation:
        a.startTrans = {4, 1, 1};
        break;
    case Channel::Rotation:
        a.startRot = {10, 90, 0};
        break;
    case Channel::Scale:
        a.startScale = {3, 2, 2};
        break;
    }
    // Another system's pose, set again every few frames while the clip plays.
    const Vector3 otherPosition{-7, 0, 0}, otherScale{0.5f, 0.5f, 0.5f};
    const Quaternion otherRotation = Quaternion::Euler(0, 0, 45);
    auto moveByHand = [&] {
        part->SetLocalPosition(otherPosition);
        part->SetLocalRotation(otherRotation);
        part->SetLocalScale(otherScale);
    };
    moveByHand();
    clip->Play(*component, 1);
    for (int i = 0; i < 4; ++i)
        driver.Step();
    moveByHand();
    RunOut(*clip);

    const bool t = GetParam() == Channel::Translation, r = GetParam() == Channel::Rotation,
               s = GetParam() == Channel::Scale;
    EXPECT_EQ(t, (part->localPosition() - otherPosition).sqrMagnitude() > 1e-6f);
    EXPECT_EQ(r, Quaternion::Angle(part->localRotation(), otherRotation) > 1e-3f);
    EXPECT_EQ(s, (part->localScale() - otherScale).sqrMagnitude() > 1e-6f);
    if (r) {
        EXPECT_LT(Quaternion::Angle(part->localRotation(), Quaternion::Euler(10, 90, 0)), 10.0f)
            << "close to the start pose at the end of the window";
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, ClipChannels,
                         ::testing::Values(Channel::Translation, Channel::Rotation, Channel::Scale));

// A finished clip plays again from where its play head stopped; a clip dropped while it plays stops
// with it instead of stepping a freed record.
TEST_F(ClipTest, FinishedClipPlaysAgainAndADroppedClipStops) {
    auto clip = Slide(0, 1);
    clip->Play(*component, 1);
    RunOut(*clip);
    ASSERT_FLOAT_EQ(clip->counter, 1.0f);
    clip->Play(*component, -1);
    RunOut(*clip);
    EXPECT_EQ(clip->counter, 0.0f);
    EXPECT_LT(part->localPosition().x, 0.5f);

    clip->Play(*component, 1);
    ASSERT_TRUE(clip->animation.IsRunning());
    clip.reset();
    driver.Step(20); // under the sanitizer, a step of the freed record would be caught here
    SUCCEED();
}

TEST(EulerUnwrapTest, UnfoldsFlippedPitchReadings) {
    EXPECT_FLOAT_EQ(EulerUnwrap::EulerXConvertTo360({80, 180, 180}), 100.0f);
    EXPECT_FLOAT_EQ(EulerUnwrap::EulerXConvertTo360({300, 180, 180}), 240.0f);
    EXPECT_FLOAT_EQ(EulerUnwrap::EulerXConvertTo360({300, 0, 0}), 300.0f);
    EXPECT_FLOAT_EQ(EulerUnwrap::EulerXConvertTo360({80, 179.5f, 0}), 80.0f) << "only exactly 180 is a flip";
}

// A roller of circumference 1 on a body moving 2 m/s: 0.04 m and 14.4 degrees of roll a physics step.
struct RollerTest : ::testing::Test {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    ManualDriver driver{*world, 0.02f};
    GameObject* bodyObject = GameObject::Create("implement");
    Rigidbody* body = nullptr;
    GameObject* roller = GameObject::Create("roller");
    MeshRenderer* renderer = nullptr;
    SpeedRotatingPart part;

    void SetUp() override {
        body = bodyObject->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        roller->SetParent(bodyObject, false);
        renderer = roller->AddComponent<MeshRenderer>();
        auto material = std::make_shared<Material>();
        material->SetVector("offsetUV", {0.3f, 0.4f, 0.0f, 0.5f});
        renderer->SetSharedMaterial(material);
        part.part.Reset(roller);
        part.radius = 1.0f / 6.2831855f;
        driver.Step();
    }
    // Drives the body at speed along its own z (negative: backwards) for a number of frames.
    void Drive(float speed, int frames) {
        part.OnLoadSR(body);
        for (int i = 0; i < frames; ++i) {
            body->SetVelocity(bodyObject->rotation() * Vector3{0, 0, speed});
            driver.Step();
            part.UpdatePart(body);
        }
    }
};

// Forward the roller turns one way, backward the other, whichever way the body faces in the world;
// the roll is continuous through the pitch readings that flip beyond 90 degrees.
struct RollCase {
    const char* name;
    float yaw;
    float speed;
};
class RollerDirections : public RollerTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollerDirections, TurnsWithTheDistanceAndReversesBackwards) {
    bodyObject->SetRotation(Quaternion::Euler(0, GetParam().yaw, 0));
    const int frames = 20;
    Drive(GetParam().speed, frames);
    const float expected = (GetParam().speed > 0 ? 1.0f : -1.0f) * 14.4f * frames;
    EXPECT_LT(Quaternion::Angle(roller->localRotation(), Quaternion::Euler(expected, 0, 0)), 0.5f)
        << "rolled " << expected << " degrees";
}

INSTANTIATE_TEST_SUITE_P(Travel, RollerDirections,
                         ::testing::Values(RollCase{"Forward", 0, 2}, RollCase{"Backward", 0, -2},
                                           RollCase{"ForwardFacingEast", 90, 2},
                                           RollCase{"BackwardFacingSouth", 180, -2}),
                         [](const ::testing::TestParamInfo<RollCase>& info) {
                             return std::string(info.param.name);
                         });

// With uvRotate the node stays and the material's scroll (z of "offsetUV") moves instead: up when
// driving forward, down when driving backward; the other components are cleared.
TEST_F(RollerTest, ScrollRisesForwardAndFallsBackward) {
    part.uvRotate = true;
    Drive(2, 10);
    const Material* own = renderer->material();
    ASSERT_NE(own, nullptr);
    const Vector4 forward = own->GetVector("offsetUV");
    EXPECT_NEAR(forward.z, 144.0f, 0.5f);
    EXPECT_EQ(forward.x, 0.0f);
    EXPECT_EQ(forward.y, 0.0f);
    EXPECT_EQ(forward.w, 0.0f);
    Drive(-2, 5);
    EXPECT_NEAR(own->GetVector("offsetUV").z, 144.0f - 72.0f, 0.5f);
    EXPECT_LT(Quaternion::Angle(roller->localRotation(), Quaternion::identity()), 1e-3f);
}

// A roller without a radius would turn by an infinite angle: it stands and says so.
TEST_F(RollerTest, NoRadiusLeavesThePartAlone) {
    part.radius = 0;
    Log::ClearRecent();
    Drive(2, 3);
    EXPECT_LT(Quaternion::Angle(roller->localRotation(), Quaternion::identity()), 1e-3f);
    EXPECT_TRUE(std::isfinite(roller->localRotation().w));
}

} // namespace
