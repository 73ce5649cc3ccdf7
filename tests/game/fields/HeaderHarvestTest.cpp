// A combine header's cut, step by step over a block of cells: what it cuts to stubble, what it leaves
// standing, what goes into the combine's tank, and what the player is told.
#include "HarvestFixture.h"

#include "game/fields/StrawSwathLine.h"

using namespace fieldtest;

namespace {

struct HeaderHarvesting : HarvestFixture {
    const WorkArea area = Area(-2.0f, -2.0f, 0.0f, 0.0f);
    size_t Cells() const { return CellsOf(area).size(); }
};

// Every kind of cell under each header: ripe crops of its kinds become stubble and yield their
// amount, younger ones become stubble for nothing, stubble stays, other kinds stand untouched.
TEST_F(HeaderHarvesting, CutsItsCropsToStubbleAndYieldsOnlyWhatIsRipe) {
    struct Case {
        const char* what;
        VehicleType headerKind;
        CropType crop;
        int32_t stage;
        int32_t stageAfter;
        float yieldPerPlant;
        CropType wrongCrop;
    };
    const Case cases[] = {
        {"ripe wheat", VehicleType::Cutter, CropType::wheat, 9, 10, 1.0f, CropType::noCrop},
        {"ripe barley", VehicleType::Cutter, CropType::barley, 9, 10, 1.0f, CropType::noCrop},
        {"wheat one stage short", VehicleType::Cutter, CropType::wheat, 8, 10, 0.0f, CropType::noCrop},
        {"young barley", VehicleType::Cutter, CropType::barley, 2, 10, 0.0f, CropType::noCrop},
        {"wheat showing nothing yet", VehicleType::Cutter, CropType::wheat, 0, 10, 0.0f, CropType::noCrop},
        {"wheat just sown", VehicleType::Cutter, CropType::wheat, -1, 10, 0.0f, CropType::noCrop},
        {"wheat stubble", VehicleType::Cutter, CropType::wheat, 10, 10, 0.0f, CropType::noCrop},
        {"ripe maize under the grain header", VehicleType::Cutter, CropType::maize, 9, 9, 0.0f,
         CropType::maize},
        {"sugar beet under the grain header", VehicleType::Cutter, CropType::sugarBeet, 6, 6, 0.0f,
         CropType::sugarBeet},
        {"ripe maize", VehicleType::MaizeCutter, CropType::maize, 9, 10, 4.0f, CropType::noCrop},
        {"maize at 7, fit to chop but not to thresh", VehicleType::MaizeCutter, CropType::maize, 7, 10, 0.0f,
         CropType::noCrop},
        {"maize stubble", VehicleType::MaizeCutter, CropType::maize, 10, 10, 0.0f, CropType::noCrop},
        {"ripe wheat under the maize header", VehicleType::MaizeCutter, CropType::wheat, 9, 9, 0.0f,
         CropType::wheat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        crops->SetCrops(0, 0, std::vector<std::vector<float>>(32, std::vector<float>(32, 2.0f)),
                        CropType::noCrop);
        combine->SetCurrentFillUnit(0.0f);
        header->vehicleType = c.headerKind;
        Plant(area, c.crop, c.stage);
        const int planted = CountAt(area, c.stage);
        ASSERT_GT(planted, 0);
        const CropHarvest::Outcome cut = Cut(area);
        EXPECT_EQ(CountAt(area, c.stageAfter), planted);
        EXPECT_FLOAT_EQ(combine->CurrentFillUnit(), c.yieldPerPlant * planted);
        EXPECT_EQ(combine->CurrentCrop(), c.yieldPerPlant > 0.0f ? c.crop : CropType::noCrop);
        EXPECT_EQ(cut.cut, c.stageAfter != c.stage ? planted : 0);
        EXPECT_EQ(cut.wrongCrop, c.wrongCrop);
        EXPECT_EQ(crops->cropObjectCount(), 0) << "the records change; no plant becomes an object";
    }
}

// The stubble shows at once: the record's look is the template's cut mesh from the step on.
TEST_F(HeaderHarvesting, TheCutPlantsShowTheStubbleLook) {
    Plant(area, CropType::wheat, 9);
    Step(2);
    Cut(area);
    const auto [x, z] = CellsOf(area).front();
    const CropCell* cell = crops->chunks().Cell(x, z);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->mesh, CropStages::StageMesh::Cut);
    Step(2);
    EXPECT_EQ(cell->mesh, CropStages::StageMesh::Cut) << "and keeps it past the first frame";
}

// A tank near its capacity takes what fits and leaves the rest standing, ripe, for after unloading;
// a full tank cuts nothing at all (not even the plants that would yield nothing), and says so once.
TEST_F(HeaderHarvesting, AFullTankLeavesTheCropStandingAndSaysSoOnce) {
    Plant(area, CropType::wheat, 9);
    const int planted = static_cast<int>(Cells());
    ASSERT_GT(planted, 4);
    combine->SetCurrentCrop(CropType::wheat);
    combine->SetCurrentFillUnit(combine->tankCapacity - 3.0f);

    const CropHarvest::Outcome first = Cut(area);
    EXPECT_FLOAT_EQ(combine->CurrentFillUnit(), combine->tankCapacity);
    EXPECT_EQ(first.cut, 3);
    EXPECT_TRUE(first.full);
    EXPECT_EQ(CountAt(area, 10), 3);
    EXPECT_EQ(CountAt(area, 9), planted - 3) << "the rest waits, ripe";

    const WorkArea young = Area(2.0f, 2.0f, 3.0f, 3.0f);
    Plant(young, CropType::wheat, 4);
    const CropHarvest::Outcome second = Cut(area);
    const CropHarvest::Outcome third = Cut(young);
    EXPECT_EQ(second.cut + third.cut, 0);
    EXPECT_EQ(CountAt(young, 4), static_cast<int>(CellsOf(young).size()));
    EXPECT_EQ(toasts, std::vector<std::string>{"The tank is full"});

    // Partly emptied, it cuts again, and a tank that fills up once more is news again.
    combine->SetCurrentFillUnit(combine->tankCapacity - 1.0f);
    EXPECT_EQ(Cut(area).cut, 1);
    Cut(area);
    EXPECT_EQ(toasts.size(), 2u);
    EXPECT_EQ(CountAt(area, 9), planted - 4);
}

// While the tank holds one crop, another stays standing (ripe or not), told once a work start; the
// tank's own crop is still cut in the same step.
TEST_F(HeaderHarvesting, ATankHoldingOneCropRefusesAnother) {
    const WorkArea wheat = Area(-2.0f, -2.0f, 0.0f, -1.0f);
    const WorkArea barley = Area(-2.0f, -1.0f, 0.0f, 0.0f);
    Plant(wheat, CropType::wheat, 9);
    Plant(barley, CropType::barley, 9);
    const int wheatCells = static_cast<int>(CellsOf(wheat).size());
    const int barleyCells = CountAt(area, 9) - wheatCells;
    ASSERT_GT(barleyCells, 0);

    const CropHarvest::Outcome cut = Cut(area);
    EXPECT_EQ(combine->CurrentCrop(), CropType::wheat) << "the first ripe plant in row order was wheat";
    EXPECT_FLOAT_EQ(combine->CurrentFillUnit(), static_cast<float>(cut.cut));
    EXPECT_EQ(cut.refused, CropType::wheat);
    EXPECT_EQ(CountAt(area, 9), barleyCells) << "all the barley stands";
    Cut(area);
    EXPECT_EQ(toasts, std::vector<std::string>{"The tank holds Wheat"});

    // Work stopped and started again: the refusal is told again.
    header->isActive = false;
    Step();
    header->isActive = true;
    Cut(area);
    EXPECT_EQ(toasts.size(), 2u) << ::testing::PrintToString(toasts);
}

// The wrong crop is told once a work start, naming the header and the crop.
TEST_F(HeaderHarvesting, AHeaderOnACropItCannotCutSaysWhyOnceAWorkStart) {
    Plant(area, CropType::maize, 9);
    Cut(area);
    Cut(area);
    EXPECT_EQ(toasts, std::vector<std::string>{"The Grain Header cannot cut Maize"});
    header->isActive = false;
    Step();
    header->isActive = true;
    Cut(area);
    EXPECT_EQ(toasts.size(), 2u);
    EXPECT_EQ(combine->CurrentFillUnit(), 0.0f);
}

// Grain cut ripe leaves its straw behind the combine; maize leaves none.
TEST_F(HeaderHarvesting, RipeGrainLeavesStrawAndMaizeNone) {
    struct Case {
        const char* what;
        VehicleType headerKind;
        CropType crop;
        int32_t stage;
        bool straw;
    };
    const Case cases[] = {
        {"ripe wheat", VehicleType::Cutter, CropType::wheat, 9, true},
        {"ripe barley", VehicleType::Cutter, CropType::barley, 9, true},
        {"young wheat", VehicleType::Cutter, CropType::wheat, 5, false},
        {"ripe maize", VehicleType::MaizeCutter, CropType::maize, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        crops->SetCrops(0, 0, std::vector<std::vector<float>>(32, std::vector<float>(32, 2.0f)),
                        CropType::noCrop);
        combine->SetCurrentFillUnit(0.0f);
        combine->SetTempWindrow(0.0f);
        // A new work start: the straw line begins again where the tail is.
        header->isActive = false;
        Step();
        header->isActive = true;
        tail->SetPosition({4.0f, 1.0f, 4.0f});
        header->vehicleType = c.headerKind;
        Plant(area, c.crop, c.stage);
        const CropHarvest::Outcome cut = Cut(area);
        ASSERT_GT(cut.cut, 0);
        EXPECT_FLOAT_EQ(combine->TempWindrow(), c.straw ? cut.yield * StrawSwathLine::kStrawPerGrain : 0.0f);
        // The tail moves a metre on: what waited is laid.
        const float waiting = combine->TempWindrow();
        const double before = swaths->TotalAmount();
        tail->SetPosition({5.0f, 1.0f, 4.0f});
        Cut(area);
        EXPECT_FLOAT_EQ(static_cast<float>(swaths->TotalAmount() - before), waiting);
        EXPECT_GE(swaths->SwathCount(), c.straw ? 1 : 0);
        EXPECT_FLOAT_EQ(combine->TempWindrow(), 0.0f);
    }
}

} // namespace
