// The crop grid on a small terrain: what a plant shows at each stage, planting and removing over a
// block, the maize lattice, the growth pass's rows per frame, and how the chunks draw the plants.
#include "FieldFixture.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace fieldtest;
using namespace engine;

namespace {

struct CropFieldTest : FieldFixture {
    // Every cell of a square field of `resolution` cells planted with wheat at stage 8, past its first
    // frame.
    void WheatOneStepFromRipe(int resolution) {
        for (int z = 0; z < resolution; ++z)
            for (int x = 0; x < resolution; ++x)
                crops->CreateCropObject(x, z, 8, CropType::wheat);
        Step();
    }
    // The instances the chunks draw with `mesh`.
    int64_t InstancesOf(const Mesh* mesh) const {
        int64_t n = 0;
        for (int b = 0; b < crops->chunks().batchCount(); ++b)
            if (crops->chunks().BatchMesh(b) == mesh) n += crops->chunks().Renderer(b)->count();
        return n;
    }
    // One plant at cell (x, z), awake and past its first frame.
    CropController* PlantOne(int x, int z, CropType kind = CropType::wheat) {
        crops->SetCrops(x, z, Block(1, 1, 1.0f), kind);
        Step();
        return crops->CropAt(x, z);
    }
};

// What the first child shows: the mesh (null when cleared) and the height scale.
struct Shown {
    const Mesh* mesh;
    float scaleY;
};

Shown ShownBy(const CropController& c) {
    const GameObject* plant = c.gameObject()->FirstChildObject();
    return {plant->GetComponent<MeshFilter>()->mesh.get(), plant->localScale().y};
}

TEST_F(CropFieldTest, FreshPlantKeepsItsTemplateLookThenGrowsStageByStageUpToNine) {
    Build();
    CropController* c = PlantOne(4, 4);
    ASSERT_NE(c, nullptr);
    const CropLook& l = Look(CropType::wheat);
    EXPECT_EQ(c->cropState, -1);
    EXPECT_EQ(ShownBy(*c).mesh, Own(CropType::wheat));
    EXPECT_FLOAT_EQ(ShownBy(*c).scaleY, kOwnScale.y);

    // Each growth step and what the plant shows after it.
    const struct {
        int stage;
        const Mesh* mesh;
        float scaleY;
    } steps[] = {
        {0, nullptr, kOwnScale.y}, // nothing visible, scale untouched
        {1, l.crop1.get(), l.growState1.y}, {2, l.crop1.get(), l.growState2.y}, // only the scale changes
        {3, l.crop2.get(), l.growState3.y}, {4, l.crop3.get(), l.growState4.y},
        {5, l.crop4.get(), l.growState5.y}, {6, l.crop4.get(), l.growState5.y},
        {7, l.crop4.get(), l.growState5.y}, {8, l.crop4.get(), l.growState5.y},
        {9, l.crop5.get(), l.growState5.y}, {9, l.crop5.get(), l.growState5.y}, // the last growth stage stays
        {9, l.crop5.get(), l.growState5.y},
    };
    for (const auto& s : steps) {
        c->UpdateCrop();
        EXPECT_EQ(c->cropState, s.stage);
        EXPECT_EQ(ShownBy(*c).mesh, s.mesh) << "stage " << s.stage;
        EXPECT_FLOAT_EQ(ShownBy(*c).scaleY, s.scaleY) << "stage " << s.stage;
    }
}

TEST_F(CropFieldTest, CutCropNeverGrowsBackAndStaysStubble) {
    Build();
    CropController* c = PlantOne(2, 2);
    c->SetCropState(10);
    for (int i = 0; i < 5; ++i)
        c->UpdateCrop();
    EXPECT_EQ(c->cropState, 10);
    EXPECT_EQ(ShownBy(*c).mesh, Look(CropType::wheat).crop6_cut.get());
    EXPECT_FLOAT_EQ(ShownBy(*c).scaleY, Look(CropType::wheat).growState5.y);
}

TEST_F(CropFieldTest, RestoredPlantsShowTheirStageFromTheFirstFrame) {
    Build();
    const CropLook& l = Look(CropType::barley);
    const struct {
        int stage;
        const Mesh* mesh;
        float scaleY;
    } cases[] = {
        {-1, Own(CropType::barley), kOwnScale.y}, {0, nullptr, kOwnScale.y},
        {1, l.crop1.get(), l.growState1.y},       {2, l.crop1.get(), l.growState2.y},
        {3, l.crop2.get(), l.growState3.y},       {4, l.crop3.get(), l.growState4.y},
        {5, l.crop4.get(), l.growState5.y},       {8, l.crop4.get(), l.growState5.y},
        {9, l.crop5.get(), l.growState5.y},       {10, l.crop6_cut.get(), l.growState5.y},
        {11, l.crop6_cut.get(), l.growState5.y}, // past 9 is cut, whatever the number
    };
    int x = 0;
    for (const auto& c : cases)
        crops->CreateCropObject(x++, 0, static_cast<float>(c.stage), CropType::barley);
    Step();
    x = 0;
    for (const auto& c : cases) {
        const CropController* plant = crops->CropAt(x++, 0);
        ASSERT_NE(plant, nullptr);
        EXPECT_EQ(ShownBy(*plant).mesh, c.mesh) << "stage " << c.stage;
        EXPECT_FLOAT_EQ(ShownBy(*plant).scaleY, c.scaleY) << "stage " << c.stage;
    }
}

TEST_F(CropFieldTest, SetCropsActsOnlyOnExactEntries) {
    Build();
    // Entries: 1 plants, 2 removes, anything else is ignored by both.
    const std::vector<std::vector<float>> block = {{1, 2, 0, 1.5f}, {0.999f, 1, 2, 3}};
    crops->SetCrops(4, 6, block, CropType::wheat);
    std::set<std::pair<int, int>> planted;
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x)
            if (crops->CropObjectAt(x, z)) planted.insert({x, z});
    EXPECT_EQ(planted, (std::set<std::pair<int, int>>{{4, 6}, {5, 7}}));

    // Fill the block, then remove with noCrop: only the 2s go.
    crops->SetCrops(4, 6, Block(2, 4, 1.0f), CropType::barley);
    EXPECT_EQ(crops->CropObjectAt(4, 6)->tag(), "wheat") << "an occupied cell keeps its crop";
    crops->SetCrops(4, 6, block, CropType::noCrop);
    Step();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(crops->CropObjectAt(4 + c, 6 + r) == nullptr, block[r][c] == 2.0f)
                << "cell " << 4 + c << "," << 6 + r;
    EXPECT_EQ(CropTotal(), 6);

    // Silage plants nothing; a block reaching off the grid plants only on it.
    crops->SetCrops(20, 20, Block(2, 2, 1.0f), CropType::silage);
    EXPECT_EQ(crops->CropObjectAt(20, 20), nullptr);
    crops->SetCrops(30, 30, Block(4, 4, 1.0f), CropType::wheat);
    EXPECT_EQ(CropTotal(), 6 + 4);
}

TEST_F(CropFieldTest, MaizeFillsFourOfNineCellsOnItsLattice) {
    Build();
    crops->SetCrops(3, 6, Block(9, 9, 1.0f), CropType::maize);
    EXPECT_EQ(CropTotal(), 36);
    for (int z = 6; z < 15; ++z)
        for (int x = 3; x < 12; ++x) {
            const GameObject* o = crops->CropObjectAt(x, z);
            ASSERT_EQ(o != nullptr, x % 3 != 2 && z % 3 != 2) << x << "," << z;
            if (!o) continue;
            // Plants at 1.5k and 1.5k + 0.75 from the corner: a 0.75 m square lattice.
            const float ex = -8 + 0.5f * x + (x % 3 == 1 ? 0.25f : 0.0f);
            const float ez = -8 + 0.5f * z + (z % 3 == 1 ? 0.25f : 0.0f);
            EXPECT_NEAR(o->position().x, ex, 0.05f + 1e-4f);
            EXPECT_NEAR(o->position().z, ez, 0.05f + 1e-4f);
        }
    // Restoring maize on an off-lattice cell leaves it empty.
    crops->CreateCropObject(5, 5, 4, CropType::maize);
    EXPECT_EQ(crops->CropObjectAt(5, 5), nullptr);
}

TEST_F(CropFieldTest, PlantsStandOnTheirCellsGroundWithinTheirKindsScatter) {
    Build();
    const struct {
        CropType kind;
        float dx, dz;
    } kinds[] = {{CropType::wheat, 0.15f, 0.15f},
                 {CropType::barley, 0.15f, 0.15f},
                 {CropType::sugarBeet, 0.04f, 0.0f}};
    int z = 0;
    for (const auto& k : kinds) {
        crops->SetCrops(0, z, Block(1, 32, 1.0f), k.kind);
        for (int x = 0; x < 32; ++x) {
            const GameObject* o = crops->CropObjectAt(x, z);
            EXPECT_NEAR(o->position().x, -8 + 0.5f * x, k.dx + 1e-4f);
            EXPECT_NEAR(o->position().z, -8 + 0.5f * z, k.dz + 1e-4f);
            EXPECT_NEAR(o->position().y, 1 + 10 * slope * x / 32, 1e-4f) << "the height sample of the cell";
        }
        z += 3;
    }
    // Sown beet is turned at random; restored beet is not.
    std::set<int> headings;
    for (int x = 0; x < 32; ++x)
        headings.insert(static_cast<int>(crops->CropObjectAt(x, 6)->eulerAngles().y));
    EXPECT_GT(headings.size(), 20u);
    crops->CreateCropObject(0, 20, 5, CropType::sugarBeet);
    EXPECT_NEAR(Quaternion::Angle(crops->CropObjectAt(0, 20)->rotation(), Quaternion::identity()), 0.0f,
                1e-3f);
}

TEST_F(CropFieldTest, CreateCropObjectOnAnOccupiedCellOnlySetsItsState) {
    Build();
    crops->CreateCropObject(7, 7, 3, CropType::wheat);
    GameObject* first = crops->CropObjectAt(7, 7);
    crops->CreateCropObject(7, 7, 9.6f, CropType::barley); // a state is taken as a whole number
    EXPECT_EQ(crops->CropObjectAt(7, 7), first);
    EXPECT_EQ(first->tag(), "wheat");
    EXPECT_EQ(crops->CropAt(7, 7)->cropState, 9);
}

// The growth pass: R / 128 + 1 rows a frame, the first rows at once when it starts.
struct GrowthRows : CropFieldTest, ::testing::WithParamInterface<int> {};

TEST_P(GrowthRows, GrowthPassAdvancesItsRowsPerFrame) {
    const int resolution = GetParam();
    Build(resolution);
    for (int z = 0; z < resolution; ++z)
        crops->CreateCropObject(z % resolution, z, 2, CropType::wheat);
    Step();
    const int perFrame = resolution / 128 + 1;
    crops->UpdateCrops();
    auto grownRows = [&] {
        int n = 0;
        for (int z = 0; z < resolution; ++z)
            n += crops->CropAt(z % resolution, z)->cropState == 3 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(grownRows(), perFrame);
    for (int frame = 1; frame * perFrame < resolution; ++frame) {
        Step();
        ASSERT_EQ(grownRows(), std::min(resolution, (frame + 1) * perFrame)) << "frame " << frame;
    }
    Step(2);
    EXPECT_EQ(crops->runningGrowthPasses(), 0);
    EXPECT_EQ(grownRows(), resolution) << "each crop once";
}

INSTANTIATE_TEST_SUITE_P(Resolutions, GrowthRows, ::testing::Values(32, 127, 128, 256));

TEST_F(CropFieldTest, PassesStartedTogetherEachAdvanceEveryCropOnce) {
    Build();
    crops->SetCrops(0, 0, Block(32, 32, 1.0f), CropType::barley);
    Step();
    crops->UpdateCrops();
    Step(3);
    crops->UpdateCrops();
    // A crop planted behind the first pass's row (it is past row 3) waits for the second pass.
    crops->SetCrops(0, 3, Block(1, 1, 2.0f), CropType::noCrop);
    Step();
    crops->SetCrops(0, 3, Block(1, 1, 1.0f), CropType::barley);
    Step(80);
    EXPECT_EQ(crops->runningGrowthPasses(), 0);
    const auto counts = crops->CropCounts();
    const int barley = static_cast<int>(CropType::barley);
    EXPECT_EQ(counts.byKindAndStage[barley][1 + 1], 32 * 32 - 1); // -1 -> 0 -> 1
    EXPECT_EQ(counts.byKindAndStage[barley][0 + 1], 1);           // only the second pass reached it
}

// Drawing: every plant with a mesh is one instance in the batch of its chunk and mesh.
TEST_F(CropFieldTest, EachPlantIsOneInstanceInItsChunkAndMeshBatch) {
    Build();
    crops->SetCrops(0, 0, Block(32, 32, 1.0f), CropType::wheat);
    Step();
    const CropChunks& chunks = crops->chunks();
    auto checkConsistent = [&] {
        int64_t drawn = 0;
        for (int b = 0; b < chunks.batchCount(); ++b) {
            InstancedRenderer* r = chunks.Renderer(b);
            ASSERT_NE(r, nullptr);
            ASSERT_EQ(r->count(), static_cast<int>([&] {
                          int n = 0;
                          while (chunks.PlantAt(b, n))
                              ++n;
                          return n;
                      }()));
            for (int s = 0; s < r->count(); ++s) {
                CropController* p = chunks.PlantAt(b, s);
                ASSERT_EQ(p->batch, b);
                ASSERT_EQ(p->slot, s);
                ASSERT_EQ(chunks.BatchMesh(b), Filter(p->gameObject())->sharedMesh());
                const int chunk =
                    (p->cellZ / chunks.chunkCells()) * chunks.chunkColumns() + p->cellX / chunks.chunkCells();
                ASSERT_EQ(chunks.BatchChunk(b), chunk);
            }
            drawn += r->count();
        }
        int64_t withMesh = 0;
        for (int z = 0; z < 32; ++z)
            for (int x = 0; x < 32; ++x)
                if (const GameObject* o = crops->CropObjectAt(x, z)) withMesh += Filter(o)->mesh ? 1 : 0;
        EXPECT_EQ(drawn, withMesh);
    };
    EXPECT_EQ(chunks.batchCount(), 16) << "4 x 4 chunks of 8 cells, one mesh";
    checkConsistent();

    // Stage 0 has no mesh: nothing drawn; stage 1 moves every plant into the chunks' crop1 batches.
    crops->UpdateCrops();
    Step(40);
    EXPECT_EQ(chunks.instanceCount(), 0);
    crops->UpdateCrops();
    Step(40);
    EXPECT_EQ(chunks.instanceCount(), 32 * 32);
    checkConsistent();

    // Removing plants swaps the last of a batch into the freed slot; the moved plant learns its slot.
    std::vector<std::vector<float>> holes = Block(32, 32, 0.0f);
    for (int z = 0; z < 32; z += 3)
        for (int x = 0; x < 32; x += 2)
            holes[z][x] = 2.0f;
    crops->SetCrops(0, 0, holes, CropType::noCrop);
    checkConsistent();
    Step();
    checkConsistent();
    // And a stage change touches only the plant's own batch.
    crops->CropAt(1, 1)->UpdateCrop();
    checkConsistent();
}

TEST_F(CropFieldTest, ChunkBoundsHoldOnlyTheirOwnCells) {
    Build();
    crops->SetCrops(0, 0, Block(32, 32, 1.0f), CropType::wheat);
    Step();
    const CropChunks& chunks = crops->chunks();
    for (int b = 0; b < chunks.batchCount(); ++b) {
        const Bounds bounds = chunks.Renderer(b)->worldBounds();
        const int chunk = chunks.BatchChunk(b);
        const float x0 = -8 + 0.5f * 8 * (chunk % chunks.chunkColumns());
        const float z0 = -8 + 0.5f * 8 * (chunk / chunks.chunkColumns());
        EXPECT_GT(bounds.min().x, x0 - 0.3f);
        EXPECT_LT(bounds.max().x, x0 + 4 + 0.3f);
        EXPECT_GT(bounds.min().z, z0 - 0.3f);
        EXPECT_LT(bounds.max().z, z0 + 4 + 0.3f);
    }
}

// Plants are never polled: no per-frame call of their own.
static_assert(!(CallbackMaskOf<CropController>() &
                (Component::kCbUpdate | Component::kCbLateUpdate | Component::kCbFixedUpdate)));

TEST_F(CropFieldTest, PlantDestroyedFromOutsideLeavesItsCellAndItsBatch) {
    Build();
    crops->SetCrops(0, 0, Block(2, 2, 1.0f), CropType::wheat);
    Step();
    Destroy(crops->CropObjectAt(0, 0));
    Step();
    EXPECT_EQ(crops->CropObjectAt(0, 0), nullptr);
    EXPECT_EQ(crops->chunks().instanceCount(), 3);
    crops->SetCrops(0, 0, Block(1, 1, 1.0f), CropType::barley);
    EXPECT_EQ(crops->CropObjectAt(0, 0)->tag(), "barley");
}

} // namespace

namespace {

// Plants are records until something asks for their object: loading, growing, counting, saving and
// reading a cell make none, and the chunks that never held a plant stay unopened.
TEST_F(CropFieldTest, ReadsAndGrowthMakeNoCropObjects) {
    Build(64); // 8 x 8 chunks of 8 cells
    crops->SetCrops(0, 0, Block(8, 16, 1.0f), CropType::wheat);
    crops->CreateCropObject(40, 40, 9, CropType::barley);
    Step();
    crops->UpdateCrops();
    Step(10);
    EXPECT_EQ(crops->CropCounts().total, 8 * 16 + 1);
    ASSERT_TRUE(crops->SaveCrops());
    const auto info = crops->CropInfoAt(40, 40);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->tag, "barley");
    EXPECT_EQ(info->stage, 9);
    EXPECT_FALSE(crops->CropInfoAt(41, 40).has_value());
    EXPECT_EQ(crops->cropObjectCount(), 0);
    EXPECT_EQ(crops->chunks().chunksOpen(), 2 + 1);

    // Asking for a cell's object makes that one, standing where the plant stands.
    const GameObject* o = crops->CropObjectAt(3, 2);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(crops->cropObjectCount(), 1);
    EXPECT_EQ(crops->CropObjectAt(3, 2), o);
    EXPECT_NEAR(o->position().x, -8 + 0.5f * 3, 0.15f + 1e-4f);
    // Removing the last plants of a chunk closes it.
    crops->SetCrops(40, 40, Block(1, 1, 2.0f), CropType::noCrop);
    EXPECT_EQ(crops->chunks().chunksOpen(), 2);
}

// The walk over the occupied cells (what the state hash reads) visits each one once, reading it as
// CropInfoAt does: a plant's object where it has one, and an object put in the grid's map over a cell
// without a record too, those last by cell index whatever order they went in. It makes no objects.
TEST_F(CropFieldTest, EveryOccupiedCellIsVisitedOnceAsItReads) {
    Build(64); // 8 x 8 chunks of 8 cells
    crops->SetCrops(0, 0, Block(2, 2, 1.0f), CropType::wheat);
    crops->CreateCropObject(40, 40, 9, CropType::barley);
    Step();
    crops->CropAt(1, 1)->cropState = 5; // the object is the plant now
    for (auto [x, z] : {std::pair{30, 20}, std::pair{50, 10}})
        crops->crops[static_cast<size_t>(z) * 64 + x] =
            Instantiate(templates[static_cast<int>(CropType::maize)], {0, 0, 0}, Quaternion::identity());
    const int64_t objects = crops->cropObjectCount();

    struct Visit {
        int x, z;
        CropType kind;
        int stage;
        bool operator==(const Visit&) const = default;
    };
    std::vector<Visit> visits;
    crops->ForEachCrop([&](int32_t x, int32_t z, const TerrainCropExpansion::CropInfo& info) {
        visits.push_back({x, z, info.kind, info.stage});
    });
    ASSERT_EQ(visits.size(), 7u);
    const std::vector<Visit> records(visits.begin(), visits.end() - 2);
    // A fresh plant is at stage -1 until its first growth.
    for (Visit v : {Visit{0, 0, CropType::wheat, -1}, Visit{1, 0, CropType::wheat, -1},
                    Visit{0, 1, CropType::wheat, -1}, Visit{1, 1, CropType::wheat, 5},
                    Visit{40, 40, CropType::barley, 9}})
        EXPECT_EQ(std::count(records.begin(), records.end(), v), 1) << v.x << ", " << v.z;
    EXPECT_EQ(visits[5], (Visit{50, 10, CropType::maize, -1}));
    EXPECT_EQ(visits[6], (Visit{30, 20, CropType::maize, -1}));
    EXPECT_EQ(crops->cropObjectCount(), objects);
}

// A plant kept as a record and one with its object go through the same history and must show the same:
// the stage table's growth and first-frame looks, and a state set on a plant that already shows one
// (only a cut takes effect at once). Each history runs on two cells; the second cell's object is made
// as soon as it is planted, the first's only at the end.
TEST_F(CropFieldTest, RecordsAndObjectsShowAlikeThroughTheSameHistory) {
    Build();
    struct Op {
        enum { Sow, Restore, Set, Grow, Frame } what;
        int value = 0;
    };
    const struct {
        const char* name;
        std::vector<Op> ops;
    } histories[] = {
        {"sown, grown to 2", {{Op::Sow}, {Op::Frame}, {Op::Grow, 3}}},
        {"restored at 7, grown to 9", {{Op::Restore, 7}, {Op::Frame}, {Op::Grow, 2}, {Op::Grow, 3}}},
        {"restored at 3, set to 7, grown", {{Op::Restore, 3}, {Op::Frame}, {Op::Set, 7}, {Op::Grow, 1}}},
        {"restored at 3, set to 7 before its first frame", {{Op::Restore, 3}, {Op::Set, 7}, {Op::Frame}}},
        {"restored at 2, set to 10", {{Op::Restore, 2}, {Op::Frame}, {Op::Set, 10}, {Op::Grow, 2}}},
        {"restored at 0, grown once", {{Op::Restore, 0}, {Op::Frame}, {Op::Grow, 1}}},
        {"sown and grown in its first frame", {{Op::Sow}, {Op::Grow, 2}, {Op::Frame}}},
    };
    int z = 0;
    for (const auto& h : histories) {
        const int early = 2, late = 1;
        for (const Op& op : h.ops) {
            if (op.what == Op::Frame) Step();
            for (int i = 0; op.what == Op::Grow && i < op.value; ++i) {
                crops->UpdateCrops();
                for (int f = 0; f < 100 && (crops->runningGrowthPasses() > 0 || crops->redrawsPending() > 0);
                     ++f)
                    Step();
            }
            if (op.what == Op::Frame || op.what == Op::Grow) continue;
            for (int x : {late, early}) {
                if (op.what == Op::Sow)
                    crops->SetCrops(x, z, Block(1, 1, 1.0f), CropType::barley);
                else
                    crops->CreateCropObject(x, z, static_cast<float>(op.value), CropType::barley);
                if (x == early) {
                    ASSERT_NE(crops->CropObjectAt(early, z), nullptr);
                }
            }
        }
        const int lateBatch = crops->chunks().BatchOf(late, z),
                  earlyBatch = crops->chunks().BatchOf(early, z);
        EXPECT_EQ(lateBatch < 0, earlyBatch < 0) << h.name;
        const CropController* a = crops->CropAt(late, z);
        const CropController* b = crops->CropAt(early, z);
        ASSERT_TRUE(a && b) << h.name;
        EXPECT_EQ(a->cropState, b->cropState) << h.name;
        EXPECT_EQ(ShownBy(*a).mesh, ShownBy(*b).mesh) << h.name;
        EXPECT_FLOAT_EQ(ShownBy(*a).scaleY, ShownBy(*b).scaleY) << h.name;
        if (lateBatch >= 0 && earlyBatch >= 0) {
            EXPECT_EQ(crops->chunks().BatchMesh(lateBatch), crops->chunks().BatchMesh(earlyBatch)) << h.name;
            EXPECT_EQ(crops->chunks().BatchMesh(lateBatch), ShownBy(*a).mesh) << h.name;
            const auto& ra = crops->chunks().Renderer(lateBatch)->records()[static_cast<size_t>(a->slot)];
            const auto& rb = crops->chunks().Renderer(earlyBatch)->records()[static_cast<size_t>(b->slot)];
            EXPECT_FLOAT_EQ(ra.scale.y, rb.scale.y) << h.name;
        }
        ++z;
    }
}

// A growth pass over a full field: the stages follow the rows-per-frame rule, while the instances
// follow a bounded number a frame until every plant shows its new mesh, in batches the chunks had.
TEST_F(CropFieldTest, GrowthPassRedrawsABoundedNumberOfPlantsAFrame) {
    const int resolution = 256;
    Build(resolution);
    WheatOneStepFromRipe(resolution);
    auto shownRipe = [&] { return InstancesOf(Look(CropType::wheat).crop5.get()); };
    ASSERT_EQ(shownRipe(), 0);
    // The batches the template's own mesh filled until the first frame are empty now: the ripe mesh
    // takes them over instead of new ones.
    const int batches = crops->chunks().batchCount();
    crops->UpdateCrops();
    int64_t before = 0;
    int frames = 0;
    while ((crops->runningGrowthPasses() > 0 || crops->redrawsPending() > 0) && frames < 1000) {
        Step();
        ++frames;
        const int64_t now = shownRipe();
        ASSERT_LE(now - before, TerrainCropExpansion::kRedrawsPerFrame) << "frame " << frames;
        before = now;
    }
    EXPECT_EQ(shownRipe(), int64_t(resolution) * resolution);
    EXPECT_EQ(crops->chunks().instanceCount(), int64_t(resolution) * resolution);
    EXPECT_EQ(crops->CropCounts().byKindAndStage[static_cast<int>(CropType::wheat)][9 + 1],
              int64_t(resolution) * resolution);
    EXPECT_EQ(crops->cropObjectCount(), 0);
    EXPECT_EQ(crops->chunks().batchCount(), batches);
}

// A field wide enough that the rows mark more plants a frame than the redraws take: while the rows still
// run, a frame's redraws give way to the plants grown in it; once the rows are through, the full share.
TEST_F(CropFieldTest, GrowthPassFramesThatGrowRowsTakeFewerRedraws) {
    const int resolution = 512;
    Build(resolution);
    WheatOneStepFromRipe(resolution);
    auto shownRipe = [&] { return InstancesOf(Look(CropType::wheat).crop5.get()); };
    auto grownRipe = [&] {
        return crops->CropCounts().byKindAndStage[static_cast<int>(CropType::wheat)][9 + 1];
    };
    crops->UpdateCrops();
    int64_t shown = shownRipe(), grown = grownRipe();
    int frames = 0, sharedFrames = 0, fullShares = 0;
    while ((crops->runningGrowthPasses() > 0 || crops->redrawsPending() > 0) && frames < 2000) {
        const bool rowsRun = crops->runningGrowthPasses() > 0;
        Step();
        ++frames;
        const int64_t nowShown = shownRipe(), nowGrown = grownRipe();
        const int64_t redrawn = nowShown - shown, grownNow = nowGrown - grown;
        if (rowsRun && grownNow > 0) {
            ASSERT_LE(redrawn, TerrainCropExpansion::RedrawShare(grownNow)) << "frame " << frames;
            ++sharedFrames;
        } else if (redrawn == TerrainCropExpansion::kRedrawsPerFrame) {
            ++fullShares;
        }
        shown = nowShown;
        grown = nowGrown;
    }
    EXPECT_GT(sharedFrames, 50);
    EXPECT_GT(fullShares, 0) << "after the rows, the whole share a frame";
    EXPECT_EQ(shownRipe(), int64_t(resolution) * resolution);
}

// The share a frame keeps beside its rows: an eighth of a redraw per plant grown, never below a quarter.
TEST(CropRedrawShare, GivesWayToTheRowsGrownDownToAQuarter) {
    const struct {
        int64_t grown;
        int share;
    } cases[] = {
        {0, TerrainCropExpansion::kRedrawsPerFrame},
        {7, TerrainCropExpansion::kRedrawsPerFrame},
        {8 * 100, TerrainCropExpansion::kRedrawsPerFrame - 100},
        {9216, TerrainCropExpansion::kRedrawsPerFrame - 1152},
        {int64_t(1) << 40, TerrainCropExpansion::kRedrawsPerFrame / 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerrainCropExpansion::RedrawShare(c.grown), c.share) << c.grown << " grown";
}

} // namespace
