// The vehicle's moving records: linkage parts that aim and stretch, motor parts that spin or slide.
#include "game/vehicles/AnimationNodes.h"
#include "game/vehicles/MovingParts.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

using namespace engine;

// Calls the update methods of both part records directly on objects placed by hand, so each pose
// read back follows from known calls. The linkage tests give a part a target, a frame or both,
// then compare its scale and facing with what the distance to the target should give. The last
// test runs one spinning and one sliding record on the frame time of 0.1 s that the fixture's
// driver supplies.
struct PartsTest : ::testing::Test {
    World world;
    ManualDriver driver{world, 0.1f}; // frame time 0.1 s for round numbers
    GameObject* At(const char* name, Vector3 p) {
        GameObject* o = GameObject::Create(name);
        o->SetPosition(p);
        return o;
    }
};

TEST_F(PartsTest, LinkageAimsAtItsTargetAndStretchesFromItsFirstLength) {
    GameObject* ram = At("ram", {0, 0, 0});
    GameObject* eye = At("eye", {0, 0, 2});
    GameObject* frame = At("frame", {0, 0, 0});
    MovingParts link;
    link._part.Reset(ram);
    link._targetPart.Reset(eye);
    link._mainFrame.Reset(frame);
    link.scaleZ = true;
    link.UpdateParts();
    EXPECT_FLOAT_EQ(link._distance, 2.0f); // the first measurement is the rest length
    EXPECT_NEAR(ram->localScale().z, 1.0f, 1e-5f);

    // The eye is now 3 away against a rest length of 2, so the z scale becomes 3 / 2 = 1.5.
    eye->SetPosition({0, 3, 0});
    link.UpdateParts();
    EXPECT_NEAR(ram->localScale().z, 1.5f, 1e-5f);
    EXPECT_LT(Vector3::Angle(ram->forward(), Vector3::up()), 0.01f);
    // If the second update measured afresh, the rest length would become 3 and the scale would
    // drop back to 1.
    EXPECT_FLOAT_EQ(link._distance, 2.0f);
}

TEST_F(PartsTest, PresetRestLengthIsNeverMeasured) {
    GameObject* ram = At("ram", {0, 0, 0});
    GameObject* eye = At("eye", {0, 0, 2});
    MovingParts link;
    link._part.Reset(ram);
    link._targetPart.Reset(eye);
    // A length set beforehand wins over the real distance of 2, so the ram shrinks to 2 / 4 = 0.5.
    link._distance = 4.0f;
    EXPECT_FLOAT_EQ(link.CalculateDistance(), 4.0f);
    link.scaleZ = true;
    link.UpdateParts();
    EXPECT_NEAR(ram->localScale().z, 0.5f, 1e-5f);
}

TEST_F(PartsTest, LinkageWithoutTargetCopiesItsFrame) {
    GameObject* ram = At("ram", {0, 0, 0});
    GameObject* frame = At("frame", {0, 0, 0});
    frame->SetRotation(Quaternion::Euler(0, 40, 0));
    MovingParts link;
    link._part.Reset(ram);
    link._mainFrame.Reset(frame);
    link.UpdateParts();
    EXPECT_LT(Quaternion::Angle(ram->rotation(), frame->rotation()), 1e-3f);
}

TEST_F(PartsTest, SpinningPartIgnoresTheSlideAndSlidingPartPingPongs) {
    GameObject* fan = At("fan", {0, 0, 0});
    AnimationNodes spin;
    spin._part.Reset(fan);
    spin.rotating = true;
    spin.transLoop = true; // ignored while rotating
    spin.rotSpeed = 100.0f;
    spin.rotAxis = {0, 1, 0};
    spin.endStrans = {5, 0, 0};
    driver.Step();
    spin.UpdatePart();
    spin.UpdatePart();
    // Two updates of 100 degrees a second times 0.1 s add 10 degrees each.
    EXPECT_NEAR(Mathf::WrapAngle180(fan->localEulerAngles().y), 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(fan->localPosition().x, 0.0f);

    GameObject* piston = At("piston", {0, 0, 0});
    AnimationNodes slide;
    slide._part.Reset(piston);
    slide.transLoop = true;
    slide.startStrans = {0, 0, 0};
    slide.endStrans = {0, 1, 0};
    slide.transSpeed = 1.0f;
    // Positions after each update at 0.1 s a frame: time 0, 0.1, ... ; out at 1 s, back at 2 s.
    const float expected[] = {0.0f, 0.1f, 0.2f};
    for (float e : expected) {
        slide.UpdatePart();
        EXPECT_NEAR(piston->localPosition().y, e, 1e-4f);
    }
    // The loop above used times 0 to 0.2, and these seven use 0.3 to 0.9.
    for (int i = 0; i < 7; ++i)
        slide.UpdatePart(); // time 1.0 at the next update
    slide.UpdatePart();
    EXPECT_NEAR(piston->localPosition().y, 1.0f, 1e-4f);
    // Time 1.1 is past the far end, so the slide folds back to 2 - 1.1 = 0.9.
    slide.UpdatePart();
    EXPECT_NEAR(piston->localPosition().y, 0.9f, 1e-4f);
}
