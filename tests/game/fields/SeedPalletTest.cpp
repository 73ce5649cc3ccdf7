// The seed pallet fills every sower that stands still with its body in reach, at a steady rate, and
// says so when one is full; a sower driving past, one out of reach and anything that holds no seed
// take nothing.
#include "WorkFieldFixture.h"

#include "game/fields/SeedPallet.h"
#include "game/frontend/TextKeys.h"

using namespace fieldtest;
using namespace engine;

namespace {

struct SeedPalletTest : WorkFieldFixture {
    SeedPallet* pallet = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        WorkFieldFixture::SetUp();
        GameObject* p = GameObject::Create("SeedPallet");
        p->SetPosition({0, 1.5f, 0});
        pallet = p->AddComponent<SeedPallet>();
        pallet->reach = 3.0f;
        pallet->secondsToFill = 4.0f;
        // The implement as a free body with a frame 2 m long, held up without gravity.
        body = root->GetComponent<Rigidbody>();
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        GameObject* frame = Child(root, "frame", {0, 0, 0});
        frame->AddComponent<BoxCollider>()->SetSize({3, 0.5f, 2});
        Make(VehicleType::Seeder, TerrainPaintType::Sow, CropType::wheat, 1500.0f);
        implement->fillUnit = 0.0f;
    }
    void At(Vector3 p, Vector3 velocity = {0, 0, 0}) {
        root->SetPosition(p);
        body->SetVelocity(velocity);
    }
};

TEST_F(SeedPalletTest, FillsAStandingSowerInReachAndNothingElse) {
    struct Case {
        const char* what;
        Vector3 at, velocity;
        FillType holds;
        bool fills;
    };
    const Case cases[] = {
        {"standing beside it", {0, 1.5f, 3.5f}, {0, 0, 0}, FillType::seed, true},
        {"creeping at 0.3 m/s", {0, 1.5f, 3.5f}, {0, 0, 0.3f}, FillType::seed, true},
        {"driving past", {0, 1.5f, 3.5f}, {0, 0, 1.5f}, FillType::seed, false},
        {"its nearest part out of reach", {0, 1.5f, 4.5f}, {0, 0, 0}, FillType::seed, false},
        {"a trailer holds no seed", {0, 1.5f, 3.5f}, {0, 0, 0}, FillType::empty, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        implement->FillType = c.holds;
        implement->fillUnit = 0.0f;
        At(c.at, c.velocity);
        // Half a second: an eighth of the fill at the steady rate.
        for (int i = 0; i < 30; ++i) {
            body->SetVelocity(c.velocity);
            Step();
        }
        if (c.fills)
            EXPECT_NEAR(implement->FillUnit(), 1500.0f / 8.0f, 1500.0f / 60.0f + 1.0f);
        else
            EXPECT_EQ(implement->FillUnit(), 0.0f);
    }
}

TEST_F(SeedPalletTest, AnEmptySowerIsFullAfterTheFillTimeAndIsToldOnce) {
    At({0, 1.5f, 3.0f});
    driver->Run(3.5f);
    EXPECT_LT(implement->FillUnit(), 1500.0f);
    EXPECT_GT(implement->FillUnit(), 1500.0f * 0.8f);
    EXPECT_TRUE(toasts.empty());
    driver->Run(1.0f);
    EXPECT_EQ(implement->FillUnit(), 1500.0f);
    driver->Run(1.0f);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], TextKeys::seedFull);
}

TEST_F(SeedPalletTest, APausedGameFillsNothing) {
    At({0, 1.5f, 3.0f});
    world->SetTimeScale(0.0f);
    driver->Run(1.0f);
    world->SetTimeScale(1.0f);
    EXPECT_EQ(implement->FillUnit(), 0.0f);
}

} // namespace
