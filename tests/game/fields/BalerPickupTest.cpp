// The baler: how many bales a known amount of straw makes and what stays in the chamber, the swaths it
// lifts (only those under its pick-up) and the bales it drops behind it; it marks nothing on the ground.
#include "BaleFixture.h"

#include "game/fields/BalerPickup.h"
#include "game/fields/BulkData.h"
#include "game/fields/WorkCells.h"

#include <set>
#include <utility>

using namespace fieldtest;
using namespace engine;

namespace {

TEST(BalerPress, BalesFromAKnownAmountOfStraw) {
    const struct {
        const char* name;
        float chamber, straw, perBale;
        int bales;
        float left;
    } cases[] = {
        {"exactly one bale's worth", 0.0f, 4.0f, 4.0f, 1, 0.0f},
        {"one bale's worth over two steps", 2.5f, 1.5f, 4.0f, 1, 0.0f},
        {"just under a bale", 0.0f, 3.99f, 4.0f, 0, 3.99f},
        {"several bales at once", 1.0f, 11.0f, 4.0f, 3, 0.0f},
        {"leftovers stay in the chamber", 2.5f, 6.0f, 4.0f, 2, 0.5f},
        {"nothing picked up", 3.0f, 0.0f, 4.0f, 0, 3.0f},
        {"no bale size makes no bale", 0.0f, 9.0f, 0.0f, 0, 9.0f},
    };
    for (const auto& c : cases) {
        const BalerPickup::Pressed p = BalerPickup::Press(c.chamber, c.straw, c.perBale);
        EXPECT_EQ(p.bales, c.bales) << c.name;
        EXPECT_NEAR(p.left, c.left, 1e-5f) << c.name;
    }
    // Ten tenths of a swath added up in floats come a hair short of one: still a full chamber.
    float chamber = 0.0f;
    int bales = 0;
    for (int i = 0; i < 40; ++i) {
        const BalerPickup::Pressed p = BalerPickup::Press(chamber, 0.1f, 4.0f);
        bales += p.bales;
        chamber = p.left;
    }
    EXPECT_EQ(bales, 1);
    EXPECT_LT(chamber, 1e-3f);
}

TEST(BalerPress, ABalerMarksNoGround) {
    EXPECT_FALSE(WorkPass::WorksTheSoil(VehicleType::Baler));
    EXPECT_FALSE(WorkPass::WorksTheSoil(VehicleType::BaleTrailer));
    EXPECT_TRUE(WorkPass::WorksTheSoil(VehicleType::Seeder));
}

struct BalerTest : BaleFixture {
    ImplementController* ic = nullptr;
    BalerPickup* pickup = nullptr;
    GameObject* baler = nullptr;

    void Baler(Vector3 at = {0, 1, 6}) {
        baler = GameObject::Create("Baler");
        baler->SetPosition(at);
        ic = baler->AddComponent<ImplementController>();
        ic->vehicleType = VehicleType::Baler;
        ic->fillUnitCapacity = 4.0f;
        pickup = baler->AddComponent<BalerPickup>();
        pickup->baleTemplate = &bale;
        GameObject* drop = GameObject::Create("BaleDrop");
        drop->SetParent(baler, false);
        drop->SetLocalPosition({0, 0, -4});
        pickup->baleDrop.Reset(drop);
    }
    // One swath of `straw` on every lattice cell of the field.
    void SwathsEverywhere(float straw) {
        BulkData mark;
        mark.added = true;
        mark.bulkType = BulkType::straw;
        const int n = swaths->gridWidth();
        swaths->SetBulk(0, 0, std::vector<std::vector<BulkData>>(n, std::vector<BulkData>(n, mark)),
                        (n / 2) * (n / 2), straw * static_cast<float>((n / 2) * (n / 2)), 0.0f);
    }
};

TEST_F(BalerTest, PicksUpOnlyTheSwathsUnderItsPickup) {
    BuildWithGround();
    Baler();
    SwathsEverywhere(1.0f);
    const int64_t before = swaths->SwathCount();
    // A pick-up 4 m wide and 2 m deep, turned a little off the grid.
    const WorkArea area{{-2.0f, 1, -1.0f}, {1.9f, 1, -1.7f}, {-1.7f, 1, 1.0f}};
    std::set<std::pair<int, int>> under;
    WorkCells::ForEach(area, swaths->terrain.get(), swaths->gridWidth(), [&](int32_t x, int32_t z) {
        if (x % 2 == 0 && z % 2 == 0) under.insert({x, z});
    });
    ASSERT_GE(under.size(), 6u);

    EXPECT_FALSE(pickup->OnWorkStep(*ic, area)) << "a baler holds its paint back";
    const int n = swaths->gridWidth();
    for (int z = 0; z < n; z += 2)
        for (int x = 0; x < n; x += 2) {
            const bool taken = under.count({x, z}) > 0;
            EXPECT_EQ(swaths->BulkAt(x, z).added, !taken) << x << "," << z;
            // Nothing beyond the area's bounding box is touched.
            if (taken) {
                const float wx = swaths->startX + 0.5f * x, wz = swaths->startZ + 0.5f * z;
                EXPECT_TRUE(wx >= -2.5f && wx <= 2.5f && wz >= -2.2f && wz <= 1.5f) << wx << "," << wz;
            }
        }
    EXPECT_EQ(swaths->SwathCount(), before - static_cast<int64_t>(under.size()));
    // Every swath held 1: the chamber keeps the remainder, a bale dropped for every four.
    const int taken = static_cast<int>(under.size());
    EXPECT_EQ(pickup->balesMade, taken / 4);
    EXPECT_FLOAT_EQ(ic->FillUnit(), static_cast<float>(taken % 4));
    EXPECT_EQ(BalesLying(), taken / 4);

    // The same step again finds the ground there bare: nothing more goes in.
    const float chamber = ic->FillUnit();
    pickup->OnWorkStep(*ic, area);
    EXPECT_FLOAT_EQ(ic->FillUnit(), chamber);
}

TEST_F(BalerTest, AFullChamberDropsABaleBehindOnTheGround) {
    BuildWithGround();
    Baler({1, 1, 6});
    ic->SetFillUnit(3.0f);
    EXPECT_EQ(pickup->Gather(*ic, 1.5f), 1);
    EXPECT_FLOAT_EQ(ic->FillUnit(), 0.5f);
    GameObject* made = nullptr;
    Bale::ForEach(*world->activeScene(), [&](Bale& b) { made = b.gameObject(); });
    ASSERT_TRUE(made);
    EXPECT_FLOAT_EQ(made->GetComponent<Bale>()->straw, 4.0f) << "a bale holds a chamber's worth, no more";
    // At the chute behind the baler, standing on the ground (the slab's top at y 1).
    EXPECT_NEAR(made->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(made->position().z, 2.0f, 1e-3f);
    Step(120);
    EXPECT_NEAR(made->position().y, 1.0f, 0.03f);
    EXPECT_NEAR(made->position().z, 2.0f, 0.02f) << "a bale at rest stays where it lies";

    // Two bales' worth at once: two bales, one behind the other, not one inside the other.
    EXPECT_EQ(pickup->Gather(*ic, 7.5f), 2);
    std::vector<Vector3> lying;
    Bale::ForEach(*world->activeScene(), [&](Bale& b) { lying.push_back(b.transform()->position()); });
    ASSERT_EQ(lying.size(), 3u);
    EXPECT_GE(std::fabs(lying[2].z - lying[1].z), kTestBaleSize.z);
}

} // namespace
