// A plough or a cultivator at work clears what stands under its work area, crops of every stage and
// stubble, in the step that marks the ground; the plough buries the swaths it passes over, the
// cultivator leaves them. Ground outside the area keeps what it had.
#include "WorkFieldFixture.h"

#include "game/fields/SoilClearing.h"

using namespace fieldtest;
using namespace engine;

namespace {

struct SoilClearingTest : WorkFieldFixture {
    // Every cell of the grid sown, the kinds and stages in stripes, and straw on every even cell.
    void FullField() {
        const CropType kinds[] = {CropType::wheat, CropType::barley, CropType::sugarBeet};
        const int stages[] = {-1, 0, 3, 9, 10};
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x)
                crops->CreateCropObject(x, z, static_cast<float>(stages[(x + z) % 5]), kinds[x % 3]);
        BulkData mark;
        mark.added = true;
        mark.bulkType = BulkType::straw;
        swaths->SetBulk(0, 0, std::vector<std::vector<BulkData>>(kGrid, std::vector<BulkData>(kGrid, mark)),
                        kGrid * kGrid / 4, 256.0f, 0.0f);
    }
};

TEST_F(SoilClearingTest, APloughOrACultivatorClearsEveryCropUnderItsAreaAndOnlyThePloughBuriesSwaths) {
    struct Case {
        const char* what;
        VehicleType kind;
        TerrainPaintType paint;
        bool buries;
        Color marks;
    };
    auto* clearing = root->AddComponent<SoilClearing>();
    for (const Case& c :
         {Case{"plough", VehicleType::Plow, TerrainPaintType::Plow, true, kPloughed},
          Case{"cultivator", VehicleType::Cultivator, TerrainPaintType::Cultivator, false, kCultivated}}) {
        SCOPED_TRACE(c.what);
        FullField();
        Ground(kUnworkedGround);
        Make(c.kind, c.paint);
        clearing->buriesStraw = c.buries;
        const int64_t swathsBefore = swaths->SwathCount();
        WorkStep();
        int64_t evenUnder = 0;
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x) {
                SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(z));
                const bool inside = Under(x, z);
                EXPECT_EQ(crops->CropInfoAt(x, z).has_value(), !inside) << "cleared under the area only";
                EXPECT_EQ(state->GetPixel(x, z), inside ? c.marks : kUnworkedGround) << "cleared as marked";
                if (x % 2 == 0 && z % 2 == 0) {
                    evenUnder += inside;
                    EXPECT_EQ(swaths->BulkAt(x, z).added, !(inside && c.buries));
                }
            }
        ASSERT_GT(evenUnder, 0);
        EXPECT_EQ(swaths->SwathCount(), swathsBefore - (c.buries ? evenUnder : 0));
        EXPECT_EQ(crops->CropCounts().total, kGrid * kGrid - static_cast<int64_t>(under.size()));
    }
}

TEST_F(SoilClearingTest, CropsOfEveryStageAndStubbleGo) {
    Make(VehicleType::Plow, TerrainPaintType::Plow);
    root->AddComponent<SoilClearing>();
    const int stages[] = {-1, 0, 1, 5, 9, 10};
    int i = 0;
    for (auto [x, z] : under)
        crops->CreateCropObject(x, z, static_cast<float>(stages[i++ % 6]), CropType::wheat);
    for (int s : stages)
        ASSERT_GT(Count(CropType::wheat, s), 0) << s;
    WorkStep();
    EXPECT_EQ(CropTotal(), 0);
}

TEST_F(SoilClearingTest, ARaisedPloughClearsNothing) {
    Make(VehicleType::Plow, TerrainPaintType::Plow);
    root->AddComponent<SoilClearing>();
    for (auto [x, z] : under)
        crops->CreateCropObject(x, z, 9, CropType::barley);
    // The ground more than half a metre below the reference node: the pass finds no ground to work.
    implement->groundReferenceNode->SetLocalPosition({0, 0.2f, 0});
    WorkStep();
    EXPECT_EQ(CropTotal(), static_cast<int64_t>(under.size()));
}

} // namespace
