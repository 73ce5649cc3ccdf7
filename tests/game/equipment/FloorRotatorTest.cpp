// The store's turning floor: 10 degrees a second of real time about its own up axis, paused or not.
#include "game/equipment/FloorRotator.h"

#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Quaternion;
using engine::Vector3;

// The turn from `from` to `to` about the axis `up`, in degrees (0 ... 360, counter-clockwise seen
// from below as the engine's left-handed frame turns).
float TurnAbout(Vector3 up, Vector3 from, Vector3 to) {
    float a = Vector3::SignedAngle(from, to, up);
    return a < 0 ? a + 360.0f : a;
}

TEST(FloorRotator, TurnsTenDegreesASecondOfRealTimeAboutItsOwnUpAxisAlsoWhenPaused) {
    struct Case {
        const char* what;
        float timeScale;
    };
    const Case cases[] = {{"playing", 1.0f}, {"fast", 4.0f}, {"paused", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto world = std::make_unique<engine::World>();
        engine::ManualDriver driver{*world, 1.0f / 60.0f};
        // A tilted stand: its own up is not the world's, and that is the axis it turns about.
        engine::GameObject* stand = engine::GameObject::Create("Stand");
        stand->SetRotation(Quaternion::Euler(20, 30, 10));
        engine::GameObject* holder = engine::GameObject::Create("Store");
        holder->AddComponent<FloorRotator>()->floor.Reset(stand);
        const Vector3 up = stand->up(), forward = stand->forward();
        engine::Time::SetTimeScale(c.timeScale);
        driver.Run(1.5f);
        EXPECT_LT(Vector3::Angle(stand->up(), up), 0.01f) << "turns about its own up axis";
        EXPECT_NEAR(TurnAbout(up, forward, stand->forward()), 15.0f, 0.2f);
        engine::Time::SetTimeScale(1.0f);
    }
}

TEST(FloorRotator, WithoutAFloorNothingHappens) {
    auto world = std::make_unique<engine::World>();
    engine::ManualDriver driver{*world, 1.0f / 60.0f};
    engine::GameObject* holder = engine::GameObject::Create("Store");
    holder->AddComponent<FloorRotator>();
    driver.Run(0.5f);
    EXPECT_EQ(holder->rotation(), Quaternion::identity());
}

} // namespace
