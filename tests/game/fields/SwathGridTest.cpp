// The swath grid: straw only on the one-metre lattice, the height each amount shows, the tilt and
// heading of a new swath, and block copies.
#include "FieldFixture.h"

#include "game/fields/BulkData.h"

using namespace fieldtest;
using namespace engine;

namespace {

struct SwathGridTest : FieldFixture {
    // A block of cells all marked (or not) for straw.
    static std::vector<std::vector<BulkData>> Marks(int columns, int rows, bool added = true) {
        BulkData mark;
        mark.added = added;
        mark.bulkType = BulkType::straw;
        return std::vector<std::vector<BulkData>>(columns, std::vector<BulkData>(rows, mark));
    }
    float StrawHeight(int x, int z) const {
        return swaths->BulkAt(x, z).bulkObject.get()->FirstChildObject()->localScale().y;
    }
};

TEST_F(SwathGridTest, StrawLiesOnlyOnEvenCells) {
    Build();
    swaths->SetBulk(3, 5, Marks(5, 6), 6, 3.0f, 0.0f);
    int count = 0;
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x) {
            const BulkData& b = swaths->BulkAt(x, z);
            const bool inBlock = x >= 3 && x < 8 && z >= 5 && z < 11;
            EXPECT_EQ(b.added, inBlock && x % 2 == 0 && z % 2 == 0) << x << "," << z;
            count += b.added;
            if (b.added) {
                EXPECT_FLOAT_EQ(b.amount, 0.5f);
                EXPECT_EQ(b.bulkType, BulkType::straw);
            }
        }
    EXPECT_EQ(count, 6); // x 4, 6 by z 6, 8, 10
    EXPECT_EQ(swaths->SwathCount(), 6);
    EXPECT_DOUBLE_EQ(swaths->TotalAmount(), 3.0);

    // Unmarked entries get nothing, even on even cells; a block reaching off the grid is clipped.
    swaths->SetBulk(12, 12, Marks(4, 4, false), 1, 1.0f, 0.0f);
    EXPECT_FALSE(swaths->BulkAt(12, 12).added);
    swaths->SetBulk(30, 30, Marks(6, 6), 1, 1.0f, 0.0f);
    EXPECT_EQ(swaths->SwathCount(), 6 + 1);
}

TEST_F(SwathGridTest, TakingASwathEmptiesItsCellAndGivesItsStraw) {
    Build();
    swaths->SetBulk(4, 4, Marks(1, 1), 1, 1.5f, 0.0f);
    Handle<GameObject> swath = swaths->BulkAt(4, 4).bulkObject;
    ASSERT_TRUE(swath.get());
    EXPECT_FLOAT_EQ(swaths->TakeBulk(4, 4), 1.5f);
    EXPECT_FALSE(swaths->BulkAt(4, 4).added);
    EXPECT_EQ(swaths->SwathCount(), 0);
    // Gone at the frame's end; nothing more to take, and odd, empty or outside cells give nothing.
    Step();
    EXPECT_FALSE(swath.get());
    for (auto [x, z] : std::vector<std::pair<int, int>>{{4, 4}, {5, 4}, {6, 6}, {-2, 0}, {4000, 2}})
        EXPECT_EQ(swaths->TakeBulk(x, z), 0.0f) << x << "," << z;
    // The cell takes straw again as a new swath.
    swaths->SetBulk(4, 4, Marks(1, 1), 1, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(swaths->BulkAt(4, 4).amount, 0.5f);
}

TEST_F(SwathGridTest, AmountSetsTheHeightOnceStrawIsAddedAgain) {
    Build();
    const struct {
        std::vector<float> adds;
        float amount;
        float height; // kStrawTemplateScale.y: the new swath's template scale
    } cases[] = {
        {{0.5f}, 0.5f, kStrawTemplateScale.y},
        {{0.5f, 0.5f}, 1.0f, 1.0f},
        {{0.2f, 0.2f}, 0.4f, 1.0f},
        {{1.0f, 0.7f}, 1.7f, 1.7f},
        {{2.0f, 1.0f}, 3.0f, 2.5f},
        {{3.0f}, 3.0f, kStrawTemplateScale.y},
    };
    int x = 0;
    for (const auto& c : cases) {
        for (float a : c.adds)
            swaths->SetBulk(x, 0, Marks(1, 1), 1, a, 0.0f);
        EXPECT_FLOAT_EQ(swaths->BulkAt(x, 0).amount, c.amount) << "swath " << x / 2;
        EXPECT_FLOAT_EQ(StrawHeight(x, 0), c.height) << "swath " << x / 2;
        // The height is the child's; its width and length stay the template's.
        EXPECT_FLOAT_EQ(swaths->BulkAt(x, 0).bulkObject.get()->FirstChildObject()->localScale().x,
                        kStrawTemplateScale.x);
        x += 2;
    }
}

TEST_F(SwathGridTest, NewSwathTiltsWithTheGroundAndHeadsAsGiven) {
    slope = 0.3f; // 3 m over the 16 m terrain along x
    Build();
    const Vector3 normal = Vector3{-3.0f / 16.0f, 1, 0}.normalized();
    for (float yRot : {0.0f, 35.0f, 90.0f, 250.0f}) {
        const int x = 2 + 2 * static_cast<int>(yRot / 35.0f);
        swaths->SetBulk(x, 8, Marks(1, 1), 1, 1.0f, yRot);
        const GameObject* s = swaths->BulkAt(x, 8).bulkObject.get();
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(Vector3::Dot(s->up(), normal), 1.0f, 1e-3f) << "heading " << yRot;
        // Heading: the swath's length points along yRot once the tilt is taken out.
        Vector3 forward = s->forward();
        forward.y = 0;
        forward = forward.normalized();
        const Vector3 expected = Quaternion::Euler(0, yRot, 0) * Vector3::forward();
        EXPECT_NEAR(Vector3::Dot(forward, expected), 1.0f, 2e-3f) << "heading " << yRot;
        // Whole-metre position on the ground of the cell.
        EXPECT_FLOAT_EQ(s->position().x, -8 + 0.5f * x);
        EXPECT_NEAR(s->position().y, 1 + 10 * slope * x / 32, 1e-4f);
    }
}

TEST_F(SwathGridTest, GetBulkCopiesABlock) {
    Build();
    swaths->SetBulk(4, 4, Marks(1, 1), 1, 2.0f, 0.0f);
    auto block = swaths->GetBulk(3, 3, 3, 2);
    ASSERT_EQ(block.size(), 3u);
    ASSERT_EQ(block[0].size(), 2u);
    EXPECT_TRUE(block[1][1].added);
    EXPECT_FLOAT_EQ(block[1][1].amount, 2.0f);
    EXPECT_FALSE(block[0][0].added);
    block[1][1].amount = 9; // a copy: the grid keeps its own
    EXPECT_FLOAT_EQ(swaths->BulkAt(4, 4).amount, 2.0f);
    const auto off = swaths->GetBulk(31, 31, 3, 3);
    EXPECT_FALSE(off[2][2].added);
}

TEST_F(SwathGridTest, NoCellsToShareAmongAddsNothing) {
    Build();
    swaths->SetBulk(0, 0, Marks(2, 2), 0, 1.0f, 0.0f);
    EXPECT_EQ(swaths->SwathCount(), 0);
}

} // namespace

namespace {

// The lattice is kept in chunks opened by the first straw in them: an empty field holds none, reads
// stay empty without opening one, and the file still lists swaths row by row across chunks.
TEST_F(SwathGridTest, LatticeChunksOpenOnlyWhereStrawLies) {
    Build(128); // a 64 x 64 lattice: 4 x 4 chunks
    EXPECT_EQ(swaths->chunksAllocated(), 0);
    EXPECT_FALSE(swaths->BulkAt(100, 100).added);
    (void)swaths->GetBulk(0, 0, 128, 128);
    swaths->SetBulk(0, 0, Marks(128, 128, false), 1, 1.0f, 0.0f);
    EXPECT_EQ(swaths->chunksAllocated(), 0) << "reads and unmarked blocks open nothing";

    // Three swaths in three chunks of the first chunk row: (100, 2) in its last chunk, (0, 4) and
    // (64, 4) one lattice row later in its first and third chunks.
    for (const auto& [x, z] : {std::pair{100, 2}, std::pair{64, 4}, std::pair{0, 4}})
        swaths->SetBulk(x, z, Marks(1, 1), 1, 1.0f, 0.0f);
    EXPECT_EQ(swaths->chunksAllocated(), 3);
    EXPECT_EQ(swaths->SwathCount(), 3);
    const std::string text = swaths->SwathText();
    const size_t a = text.find("\"index\":{\"x\":100,\"y\":2}");
    const size_t b = text.find("\"index\":{\"x\":0,\"y\":4}");
    const size_t c = text.find("\"index\":{\"x\":64,\"y\":4}");
    ASSERT_NE(a, std::string::npos) << text;
    ASSERT_NE(b, std::string::npos) << text;
    ASSERT_NE(c, std::string::npos) << text;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

} // namespace
