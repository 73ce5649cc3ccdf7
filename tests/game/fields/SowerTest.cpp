// A seeder or a planter at work sows its seed kind into the empty cells under its work area whose
// ground was ploughed or cultivated before the step, spends seed for each plant, and marks the area as
// sown when it found worked ground there. Unworked, sown and off-field ground get nothing; an empty
// sower sows and marks nothing.
#include "WorkFieldFixture.h"

#include "game/fields/Sower.h"
#include "game/frontend/TextKeys.h"

#include <functional>

using namespace fieldtest;
using namespace engine;

namespace {

// The default fill of 100 pays for 2000 plants at this rate, so a test that wants the seed to run
// out must set the fill itself.
constexpr float kSeedPerCell = 0.05f;

// Every test works through this fixture: it sets the ground, calls MakeSower, lets the base class
// run the work, then compares crops, ground texels, remaining seed and toasts.
struct SowerTest : WorkFieldFixture {
    Sower* sower = nullptr;
    // Can be called again on the same fixture: the implement is set up anew with a full fill,
    // while the paint follows from the kind, Sow for a seeder and PlantedRow for anything else.
    void MakeSower(VehicleType kind, CropType seed, float capacity = 100.0f) {
        Make(kind, kind == VehicleType::Seeder ? TerrainPaintType::Sow : TerrainPaintType::PlantedRow, seed,
             capacity);
        // Added only on the first call, since a second Sower on the same root would work the same
        // area twice when a test loops over its cases.
        if (!sower) sower = root->AddComponent<Sower>();
        sower->seedPerCell = kSeedPerCell;
    }
    // Counts exact matches in all toasts so far, so a test that reuses the fixture must clear them
    // or expect a running total.
    int Told(std::string_view key) const {
        int n = 0;
        for (const std::string& t : toasts)
            n += t == key; // without a string table a text is its key
        return n;
    }
};

// Runs one work step per case and checks the whole grid, not just the area, so sowing or marking
// that spills outside shows up too.
TEST_F(SowerTest, SowsOnlyWorkedEmptyCellsUnderTheAreaAndMarksOnlyWhatItFoundWorked) {
    struct Case {
        const char* what;
        VehicleType kind;
        CropType seed;
        Color ground;
        // The crop a cell under the area holds after the step (noCrop: none); prepare() may have
        // planted some first.
        std::function<void(SowerTest&)> prepare;
        std::function<CropType(int x, int z)> expected;
        Color marked; // what the area's texels show after the step
        bool toldUnworked;
    };
    // The inner lambda holds the kind by value, because it is stored in the case and called long
    // after this call has returned.
    auto all = [](CropType k) { return [k](int, int) { return k; }; };
    const Case cases[] = {
        {"ploughed ground, wheat", VehicleType::Seeder, CropType::wheat, kPloughed, nullptr,
         all(CropType::wheat), kSown, false},
        {"cultivated ground, barley", VehicleType::Seeder, CropType::barley, kCultivated, nullptr,
         all(CropType::barley), kSown, false},
        {"unworked ground", VehicleType::Seeder, CropType::wheat, kUnworkedGround, nullptr,
         all(CropType::noCrop), kUnworkedGround, true},
        {"ground sown before", VehicleType::Seeder, CropType::wheat, kSown, nullptr, all(CropType::noCrop),
         kSown, false},
        {"ground planted in rows before", VehicleType::Planter, CropType::maize, kPlantedRows, nullptr,
         all(CropType::noCrop), kPlantedRows, false},
        {"off the field", VehicleType::Seeder, CropType::wheat, kOffField, nullptr, all(CropType::noCrop),
         kOffField, false},
        {"maize on its lattice only", VehicleType::Planter, CropType::maize, kPloughed, nullptr,
         [](int x, int z) {
             return TerrainCropExpansion::MaizeCell(x, z) ? CropType::maize : CropType::noCrop;
         },
         kPlantedRows, false},
        {"sugar beet in every cell", VehicleType::Planter, CropType::sugarBeet, kCultivated, nullptr,
         all(CropType::sugarBeet), kPlantedRows, false},
        {"occupied cells are left alone", VehicleType::Seeder, CropType::wheat, kPloughed,
         [](SowerTest& f) {
             // Barley goes on a checkerboard at stage 5, so a plant the sower replaced would show
             // by its kind, and the free cells between still have to be sown.
             for (auto [x, z] : f.under)
                 if ((x + z) % 2 == 0) f.crops->CreateCropObject(x, z, 5, CropType::barley);
         },
         [](int x, int z) { return (x + z) % 2 == 0 ? CropType::barley : CropType::wheat; }, kSown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one grid, so the crops, toasts and ground of the last case are wiped
        // first. prepare() has to run after this or its plants would be lost.
        crops->SetCrops(0, 0, Block(kGrid, kGrid, 2.0f), CropType::noCrop);
        toasts.clear();
        Ground(c.ground);
        MakeSower(c.kind, c.seed);
        if (c.prepare) c.prepare(*this);
        // Read after prepare(), so that plants put there beforehand don't count as sown.
        const int64_t before = CropTotal();
        WorkStep();
        int64_t sown = 0;
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x) {
                SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
                const auto info = crops->CropInfoAt(x, z);
                const bool inside = Under(x, z);
                const CropType want = inside ? c.expected(x, z) : CropType::noCrop;
                EXPECT_EQ(info ? info->kind : CropType::noCrop, want);
                // Comparing with the seed kind keeps the prepared barley out of the count; this
                // works only while a case prepares a different crop from the one it sows.
                if (info && info->kind == c.seed) {
                    EXPECT_EQ(info->stage, -1) << "new plants wait for their first growth step";
                    ++sown;
                }
                EXPECT_EQ(state->GetPixel(x, z), inside ? c.marked : c.ground) << "only the area is marked";
            }
        EXPECT_EQ(CropTotal() - before, sown);
        // 40 new plants, for example, would cost 40 x 0.05 = 2 and leave 98. Where nothing is sown
        // the fill must still be 100.
        EXPECT_NEAR(implement->FillUnit(), 100.0f - sown * kSeedPerCell, 1e-3) << "seed for each plant";
        EXPECT_EQ(Told(TextKeys::groundNotWorked), c.toldUnworked ? 1 : 0);
        EXPECT_EQ(Told(TextKeys::outOfSeed), 0);
    }
}

TEST_F(SowerTest, TheGroundIsReadAsItWasBeforeTheStepsMark) {
    // The same step sows the ploughed cells and marks them: a second step finds them sown.
    Ground(kPloughed);
    MakeSower(VehicleType::Seeder, CropType::wheat);
    WorkStep();
    const int64_t first = CropTotal();
    // If the sower read the ground after the step's own mark, it would find sown texels here and
    // plant nothing.
    EXPECT_EQ(first, static_cast<int64_t>(under.size()));
    const float seedLeft = implement->FillUnit();
    WorkStep();
    EXPECT_EQ(CropTotal(), first);
    EXPECT_EQ(implement->FillUnit(), seedLeft);
    // On the second step the cells are occupied as well as sown, so crops and seed would stay the
    // same either way; the missing toast shows that sown ground isn't taken for unworked.
    EXPECT_TRUE(toasts.empty()) << "sown ground is no unworked ground";
}

TEST_F(SowerTest, AnEmptySowerSowsAndMarksNothingAndSaysSoOncePerWork) {
    Ground(kPloughed);
    MakeSower(VehicleType::Seeder, CropType::wheat);
    // Must follow MakeSower, which leaves the fill at capacity.
    implement->fillUnit = 0.0f;
    StartWork();
    driver->Run(0.45f); // five steps
    EXPECT_EQ(CropTotal(), 0);
    for (auto [x, z] : under)
        EXPECT_EQ(state->GetPixel(x, z), kPloughed) << "nothing sown, nothing marked";
    EXPECT_EQ(Told(TextKeys::outOfSeed), 1);
    implement->StopWork();
    // The work really stops for a while here, so the next StartWork counts as a new work and not
    // as the old one going on.
    driver->Run(0.3f);
    StartWork();
    driver->Run(0.25f);
    EXPECT_EQ(Told(TextKeys::outOfSeed), 2) << "told again at the next work start";
}

TEST_F(SowerTest, UnworkedGroundIsToldOncePerWorkStart) {
    // No Ground() call comes first: the test relies on the fixture's field starting out unworked.
    MakeSower(VehicleType::Seeder, CropType::wheat);
    StartWork();
    driver->Run(0.45f);
    EXPECT_EQ(Told(TextKeys::groundNotWorked), 1);
    implement->StopWork();
    driver->Run(0.3f);
    StartWork();
    driver->Run(0.25f);
    EXPECT_EQ(Told(TextKeys::groundNotWorked), 2);
    EXPECT_EQ(CropTotal(), 0);
}

TEST_F(SowerTest, TheLastSeedSowsWhatItCanPayForThenTheFillIsEmpty) {
    Ground(kPloughed);
    MakeSower(VehicleType::Seeder, CropType::wheat);
    // The fill is 0.125: two plants bring it to 0.025, and the third is still sown although it
    // costs 0.05. The fill then stops at 0 instead of going to -0.025.
    implement->fillUnit = 2.5f * kSeedPerCell; // two plants and half of a third
    WorkStep();
    EXPECT_EQ(CropTotal(), 3);
    EXPECT_EQ(implement->FillUnit(), 0.0f);
    // Only three cells got a plant, yet the mark covers the whole area, because it is decided for
    // the step and not cell by cell.
    for (auto [x, z] : under)
        EXPECT_EQ(state->GetPixel(x, z), kSown) << "a step that sowed marks its area";
    EXPECT_EQ(Told(TextKeys::outOfSeed), 0) << "it had seed when it began";
}

} // namespace
