// A tipping trailer's work press: it tips and sells its load only standing in a sell point that takes
// the load's crop, at the day the tip began; anywhere else it says where the crop is bought. The box
// tilts and comes back down; the load sinks to 0 and the farm's balance rises by load x price.
#include "game/fields/ImplementController.h"
#include "game/fields/SellPoint.h"
#include "game/fields/StrawStack.h"
#include "game/fields/TrailerTipping.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/DayTime.h"
#include "game/specializations/FarmAccount.h"
#include "game/specializations/WellKnownNames.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace engine;

namespace {

// SetUp builds a farm account and two sell points on either side of the origin; a test then places
// a loaded trailer with Trailer(), toggles its work with Press() and steps the driver until the
// tip is over. The world is declared before the physics and the driver because both refer to it
// and must be destroyed first.
class TrailerTippingTest : public ::testing::Test {
protected:
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    // At 60 steps a second, Step(30) is half a second and Step(300) five seconds.
    ManualDriver driver{*world, 1.0f / 60.0f};
    FarmAccount* account = nullptr;
    GameObject* trailer = nullptr;
    ImplementController* ic = nullptr;
    TrailerTipping* tipper = nullptr;
    GameObject* box = nullptr;
    static constexpr int64_t kStart = 1000;

    void SetUp() override {
        // Prices depend on the day, so the clock is fixed at day 0; the sales in the case table
        // are checked against that day's price.
        DayTime::SetDayTime(0, 8, 0);
        GameObject* canvas = GameObject::Create(std::string(WellKnownNames::canvas));
        account = canvas->AddComponent<FarmAccount>();
        account->startingBalance = kStart;
        // The two points are 40 m apart and 8 m wide, covering x from -24 to -16 and from 16 to
        // 24, so a trailer at x = 0 stands in neither.
        Point("GrainSilo", {-20, 0, 0}, {SaleGood::wheat, SaleGood::barley, SaleGood::maize});
        Point("SilageBunker", {20, 0, 0}, {SaleGood::silage});
    }
    // The clock is static and outlives the fixture, so it is put back for the tests that follow.
    void TearDown() override { DayTime::SetDayTime(0, 0, 0); }

    // Builds a sell point with its trigger volume as a child and returns it, so that a test can
    // sell to it directly or add components beside it.
    SellPoint* Point(const char* name, Vector3 at, std::initializer_list<SaleGood> takes) {
        GameObject* root = GameObject::Create(name);
        root->SetPosition(at);
        GameObject* volume = GameObject::Create("SellTrigger");
        volume->SetParent(root, false);
        volume->SetLayer(Layers::Trigger);
        auto* trigger = volume->AddComponent<BoxCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetSize({8, 6, 8});
        auto* point = root->AddComponent<SellPoint>();
        point->takes = takes;
        point->nameKey = name;
        // Half of the trigger's 8 x 6 x 8 size; the two have to be changed together or the area
        // and the volume no longer agree.
        point->areaHalfSize = {4, 3, 4};
        return point;
    }

    // A hitched trailer at x holding `load` of `crop`, its box's middle 1 m above its origin.
    void Trailer(float x, CropType crop, float load) {
        trailer = GameObject::Create("Trailer");
        // Kept inactive until the box, hinge and probe are set, so the components don't start
        // working with parts missing.
        trailer->SetActive(false);
        trailer->SetPosition({x, 0, 0});
        ic = trailer->AddComponent<ImplementController>();
        ic->fillUnitCapacity = 8000;
        box = GameObject::Create("Box");
        box->SetParent(trailer, false);
        box->transform()->SetLocalPosition({0, 1, 0});
        tipper = trailer->AddComponent<TrailerTipping>();
        tipper->box.Reset(box);
        // Given in the trailer's space. The box's origin rests at {0, 1, 0}, so this is the point
        // 2 m behind it, its rear edge.
        tipper->hinge = {0, 1, -2};
        tipper->probe = {0, 1, 0};
        trailer->SetActive(true);
        ic->MoveSupport(); // hitched: the work button reaches it
        ic->SetTrailerCropType(crop);
        ic->SetFillUnit(load);
        driver.Step(1);
    }
    // Acts like a toggle: a press while the implement is working stops it, otherwise it starts it.
    // The step afterwards lets the press take effect before a test looks at the result.
    void Press() {
        if (ic->isActive)
            ic->StopWork();
        else
            ic->StartWork();
        driver.Step(1);
    }
    std::string LastToast() const { return Device::toasts().empty() ? "" : Device::toasts().back().text; }
};

struct TipCase {
    const char* what;
    float x;
    CropType crop;
    float load;
    bool tips;
    std::string_view toldKey; // what the press tells when it does not tip ("" nothing)
};

// Each case gets its own trailer, but account, sell points and toasts carry over, so balance and
// toast count are compared with values read inside the loop.
TEST_F(TrailerTippingTest, TipsOnlyAtASellPointThatTakesTheCrop) {
    const TipCase cases[] = {
        {"wheat at the silo", -20, CropType::wheat, 4000, true, ""},
        {"barley at the silo's edge", -16.5f, CropType::barley, 100, true, ""},
        {"silage at the bunker", 20, CropType::silage, 3000, true, ""},
        {"wheat at the bunker", 20, CropType::wheat, 4000, false, TextKeys::tipAt},
        {"wheat in the open", 0, CropType::wheat, 4000, false, TextKeys::tipAt},
        {"silage at the silo", -20, CropType::silage, 3000, false, TextKeys::tipAt},
        {"sugar beet that nobody buys", -20, CropType::sugarBeet, 2000, false, TextKeys::noSellPoint},
        {"an empty trailer at the silo", -20, CropType::wheat, 0, false, ""},
    };
    for (const TipCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Takings of earlier cases stay in the account, so only the difference counts.
        const int64_t before = account->Balance();
        Trailer(c.x, c.crop, c.load);
        const size_t toastsBefore = Device::toasts().size();
        Press();
        SaleGood good{};
        const bool priced = CropPrices::ForCrop(c.crop, good);
        if (c.tips) {
            EXPECT_EQ(tipper->phase(), TrailerTipping::Phase::raising);
            // Half a second catches the tip midway: the box is already up and part of the load,
            // but not all of it, has run out.
            driver.Step(30);
            EXPECT_GT(tipper->tilt(), 0.3f) << "the box rises";
            // Front up, over the rear edge: the front end stands higher than the rear, and the rear
            // edge stays on its hinge.
            const Vector3 front = box->transform()->TransformPoint({0, 0, 2});
            const Vector3 rear = box->transform()->TransformPoint({0, 0, -2});
            // The two ends are 4 m apart, so a difference of 1 m needs a tilt of about 14.5
            // degrees (sin = 1/4); a box that tipped to the front would fail as well.
            EXPECT_GT(front.y, rear.y + 1.0f);
            // A box turned about its own middle would swing its rear edge down and away from here.
            // Turning about the hinge moves the box's origin instead, which is why its local
            // position is checked again once it is down.
            EXPECT_LT(Vector3::Distance(rear, trailer->transform()->TransformPoint(tipper->hinge)), 1e-3f);
            EXPECT_GT(ic->FillUnit(), 0.0f);
            EXPECT_LT(ic->FillUnit(), c.load) << "the load runs out while the box rises";
            driver.Step(300);
            EXPECT_EQ(tipper->phase(), TrailerTipping::Phase::resting);
            EXPECT_FLOAT_EQ(tipper->tilt(), 0.0f);
            EXPECT_LT(Vector3::Distance(box->transform()->localPosition(), {0, 1, 0}), 1e-4f) << "back down";
            EXPECT_FLOAT_EQ(ic->FillUnit(), 0.0f);
            // An emptied trailer also forgets its crop.
            EXPECT_EQ(ic->TrailerCropType(), CropType::noCrop);
            ASSERT_TRUE(priced);
            // The whole load is priced and rounded once. Rounding the part that leaves in each
            // step would let the sum drift from this figure.
            EXPECT_EQ(account->Balance() - before, std::llround(c.load * CropPrices::Price(good, 0)));
            EXPECT_EQ(tipper->lastTakings(), account->Balance() - before);
        } else {
            // Waits as long as a full tip takes in the cases above, so a sale that started late
            // would still be noticed.
            driver.Step(300);
            EXPECT_EQ(tipper->phase(), TrailerTipping::Phase::resting);
            EXPECT_FLOAT_EQ(ic->FillUnit(), c.load);
            EXPECT_EQ(account->Balance(), before);
            if (c.toldKey.empty())
                EXPECT_EQ(Device::toasts().size(), toastsBefore);
            else
                EXPECT_EQ(LastToast().rfind(std::string(c.toldKey), 0), 0u) << LastToast();
        }
        // The step after Destroy lets the old trailer go before the next case creates its own at
        // what may be the same place.
        Destroy(trailer);
        driver.Step(1);
    }
}

TEST_F(TrailerTippingTest, SellsTheWholeLoadAtThePriceOfTheDayTheTipBegan) {
    // One minute before midnight, so the day can change while the box is still up.
    DayTime::SetDayTime(7, 23, 59);
    Trailer(-20, CropType::wheat, 4000);
    Press();
    // Midnight passes during the tip: the load still fetches day 7's price.
    DayTime::SetDayTime(8, 0, 0);
    driver.Step(300);
    const int64_t expected = std::llround(4000 * CropPrices::Price(SaleGood::wheat, 7));
    // If both days had the same price, the test would pass whichever day was used.
    ASSERT_NE(CropPrices::Price(SaleGood::wheat, 7), CropPrices::Price(SaleGood::wheat, 8));
    EXPECT_EQ(account->Balance(), kStart + expected);
    SellPoint* silo = SellPoint::At({-20, 1, 0});
    ASSERT_NE(silo, nullptr);
    // The sell point keeps its own totals, and they have to agree with what the account received.
    EXPECT_DOUBLE_EQ(silo->unitsSold, 4000.0);
    EXPECT_EQ(silo->takings, expected);

    // A second press on the empty trailer sells nothing more.
    Press();
    driver.Step(300);
    EXPECT_EQ(account->Balance(), kStart + expected);
}

TEST_F(TrailerTippingTest, TheStrawStackPaysForTheStrawOfTheBalesItTakes) {
    SellPoint* stack = Point("StrawStack", {0, 0, 20}, {SaleGood::straw});
    StrawStack* store = stack->gameObject()->AddComponent<StrawStack>();
    // The refused sale must also leave the account alone: the balance check below allows for the
    // straw only.
    EXPECT_EQ(stack->Sell(SaleGood::wheat, 100, 0), 0) << "a point takes only its goods";
    const int64_t paid = stack->Sell(SaleGood::straw, 1250.0, 3);
    // The day is passed to Sell, so day 3's price applies although the fixture's clock stands at
    // day 0.
    EXPECT_EQ(paid, std::llround(1250.0 * CropPrices::Price(SaleGood::straw, 3)));
    EXPECT_EQ(account->Balance(), kStart + paid);
    (void)store;
}

// Needs no fixture: a world and a canvas object with the account on it are enough for Find() to
// return it.
TEST(FarmAccount, CreditsRoundedSalesAndRefusesWhatItCannotPay) {
    World world;
    GameObject* canvas = GameObject::Create(std::string(WellKnownNames::canvas));
    auto* account = canvas->AddComponent<FarmAccount>();
    account->startingBalance = 500;
    EXPECT_EQ(FarmAccount::Find(), account);
    EXPECT_EQ(account->Balance(), 500);
    // Half a unit rounds up, so 500 becomes 511. The negative credit after it returns 0 and takes
    // nothing away.
    EXPECT_EQ(account->Credit(10.5), 11);
    EXPECT_EQ(account->Credit(-5), 0);
    EXPECT_EQ(account->Balance(), 511);
    // One more than the balance is refused outright with nothing deducted, while spending exactly
    // 511 is allowed and leaves 0.
    EXPECT_FALSE(account->Spend(512));
    EXPECT_EQ(account->Balance(), 511);
    EXPECT_TRUE(account->Spend(511));
    EXPECT_EQ(account->Balance(), 0);
    EXPECT_FALSE(account->Save()) << "a mission's account keeps nothing";
    EXPECT_EQ(FarmAccount::Format(1234567), "$ 1,234,567");
    EXPECT_EQ(FarmAccount::Format(999), "$ 999");
}

} // namespace
