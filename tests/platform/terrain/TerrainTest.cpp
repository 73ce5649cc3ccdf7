#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace engine;

struct TerrainFixture : ::testing::Test {
    std::unique_ptr<World> world = std::make_unique<World>();
    ManualDriver driver{*world, 1.0f / 60.0f};
    std::shared_ptr<TerrainData> data = std::make_shared<TerrainData>();
    GameObject* object = nullptr;

    void SetUp() override {
        data->SetHeightmapResolution(33);
        data->SetSize({64, 10, 64});
        std::vector<float> h(33 * 33);
        for (int z = 0; z < 33; ++z)
            for (int x = 0; x < 33; ++x)
                h[z * 33 + x] = 0.01f * x; // 0.2 m rise per 2 m cell along x
        data->SetHeights(0, 0, 33, 33, h);
        object = GameObject::Create("BaseTerrain");
        object->SetPosition({-32, 5, 100});
    }

    // A headless renderer in the world, and the terrain drawn with it in chunks of 8 cells (32 cells
    // a side: 4 x 4 chunks).
    Terrain* DrawnTerrain() {
        RenderOptions o;
        o.headless = true;
        rs = RenderSystem::Create(o);
        rsJoined = SystemRegistration(*world, *rs);
        Terrain* t = object->AddComponent<Terrain>();
        t->chunkCells = 8;
        t->SetTerrainData(data);
        t->SetMaterialTemplate(Material::Create("Custom/Terrain"));
        return t;
    }
    std::unique_ptr<RenderSystem> rs;
    SystemRegistration rsJoined;
};

TEST_F(TerrainFixture, SampleHeightIsRelativeToTheTerrainsPosition) {
    Terrain* t = object->AddComponent<Terrain>();
    t->SetTerrainData(data);
    // World x -32 is the terrain's corner; x 0 is half way: 16 cells * 0.1 m.
    EXPECT_NEAR(t->SampleHeight({-32, 0, 110}), 0.0f, 1e-5f);
    EXPECT_NEAR(t->SampleHeight({0, 0, 110}), 1.6f, 1e-5f);
    EXPECT_NEAR(t->SampleHeight({1, 0, 110}), 1.65f, 1e-5f);  // between samples
    EXPECT_NEAR(t->SampleHeight({500, 0, 110}), 3.2f, 1e-5f); // off the terrain: clamped to the edge
    const Vector3 n = t->SampleNormal({0, 0, 120});
    EXPECT_NEAR(n.x / n.y, -0.05f, 1e-4f);
}

TEST_F(TerrainFixture, HeightChangeHookRunsOnWakeAndAfterEachChange) {
    int calls = 0;
    std::vector<float> seen;
    Terrain* t = object->AddComponent<Terrain>();
    t->onHeightsChanged = [&](Terrain& terrain) {
        ++calls;
        seen = terrain.terrainData()->GetHeightsMetres();
    };
    t->SetTerrainData(data);
    EXPECT_EQ(calls, 1);
    driver.Step(2);
    EXPECT_EQ(calls, 1); // nothing changed
    data->SetHeights(0, 0, 1, 1, {0.7f});
    driver.Step();
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(seen[0], 7.0f);
}

TEST_F(TerrainFixture, MaterialTemplateGetsTheSplatControlTextures) {
    Terrain* t = object->AddComponent<Terrain>();
    auto mat = Material::Create("Custom/Terrain");
    t->SetTerrainData(data);
    t->SetMaterialTemplate(mat);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(mat->GetTexture("_Control" + std::to_string(k)), data->alphamapTexture(k).get());
    EXPECT_EQ(mat->GetTexture("_detailMap1"), data->alphamapTexture(3).get());
    // A field-state texture set by the content is kept.
    auto own = std::make_shared<Texture2D>(8, 8);
    auto mat2 = Material::Create("Custom/Terrain");
    mat2->SetTexture("_detailMap1", own);
    t->SetMaterialTemplate(mat2);
    EXPECT_EQ(mat2->GetTexture("_detailMap1"), own.get());
}

TEST_F(TerrainFixture, DrawsInCulledChunksAndUploadsPaintedBlocksOnly) {
    Terrain* t = DrawnTerrain();
    GameObject* cam = GameObject::Create("cam");
    cam->SetPosition({0, 20, 90});
    cam->LookAt({0, 5, 132});
    cam->AddComponent<Camera>()->farClipPlane = 1000;
    driver.Step();
    EXPECT_EQ(t->chunkCount(), 16);
    const int all = rs->lastFrameStats().drawCalls;
    EXPECT_GT(all, 0);
    EXPECT_LE(all, 16);

    // Paint a small block of the field-state layers: only that block goes to the GPU.
    std::vector<float> w(2 * 3 * 16, 0.0f);
    for (size_t i = 12; i < w.size(); i += 16)
        w[i] = 1.0f;
    data->SetAlphamaps(10, 20, 2, 3, w);
    driver.Step();
    uint64_t bytes = 0;
    for (const UploadRecord& u : rs->backend().lastUploads()) {
        EXPECT_FALSE(u.full);
        EXPECT_EQ(u.w * u.h, 6);
        bytes += u.bytes;
    }
    // Two control textures change (0: layer 0 cleared; 3: layer 12 set), 6 texels of 4 bytes each;
    // textures 1 and 2 hold zeros before and after and are not sent.
    EXPECT_EQ(rs->backend().lastUploads().size(), 2u);
    EXPECT_EQ(bytes, 2u * 6u * 4u);

    cam->LookAt({0, 5, -500}); // looking away: no chunk drawn
    driver.Step();
    EXPECT_EQ(rs->lastFrameStats().drawCalls, 0);
}

TEST_F(TerrainFixture, DistantChunksDrawWithFewerTriangles) {
    Terrain* t = DrawnTerrain();
    GameObject* cam = GameObject::Create("cam");
    cam->SetPosition({0, 60, 60});
    cam->LookAt({0, 0, 132});
    cam->AddComponent<Camera>()->farClipPlane = 1000;

    // Full detail: 8 x 8 cells of two triangles, plus a skirt of four triangles on each of 32 border edges.
    t->lodDistance = 0;
    driver.Step();
    const int chunks = rs->lastFrameStats().drawCalls;
    ASSERT_GT(chunks, 0);
    EXPECT_EQ(rs->lastFrameStats().triangles, int64_t(chunks) * (8 * 8 * 2 + 32 * 4));

    // Every chunk beyond a few metres: the coarsest level, one cell a chunk.
    t->lodDistance = 1;
    driver.Step();
    EXPECT_EQ(rs->lastFrameStats().drawCalls, chunks);
    EXPECT_EQ(rs->lastFrameStats().triangles, int64_t(chunks) * (1 * 1 * 2 + 4 * 4));
}

namespace {
// Everything in view, from far away (for the coarsest level) or at full detail.
std::vector<DrawItem> CollectAll(Terrain& t, bool coarsest) {
    t.lodDistance = coarsest ? 1e-4f : 0.0f;
    CameraView v;
    v.viewProjection = Matrix4x4::Ortho(-1000, 1000, -1000, 1000, -1000, 1000);
    v.frustum = Frustum::FromMatrix(v.viewProjection);
    v.position = {0, 900, 0};
    std::vector<DrawItem> out;
    t.CollectDrawItems(v, out);
    return out;
}
} // namespace

// An edit rebuilds the chunks whose vertices or normals it reaches (each level built so far) and no
// other; afterwards every chunk matches a terrain built from scratch with the same heights. Chunks
// are 8 cells (samples 8i ... 8i + 8); a normal reads samples up to two away.
TEST_F(TerrainFixture, AHeightEditRebuildsOnlyTheChunksItTouches) {
    struct Case {
        const char* what;
        int x, z, w, h;
        int chunks;
    };
    const Case cases[] = {
        {"inside one chunk", 12, 12, 1, 1, 1},
        {"on a shared border", 16, 4, 1, 1, 2},
        {"near a corner: its normals reach four", 9, 9, 1, 1, 4},
        {"the terrain's corner", 0, 0, 1, 1, 1},
        {"a block over two", 20, 28, 4, 4, 2},
        {"a whole row of chunks", 0, 3, 33, 1, 4},
    };
    for (const Case& c : cases) {
        auto edited = std::make_shared<TerrainData>();
        edited->SetHeightmapResolution(33);
        edited->SetSize({64, 10, 64});
        edited->SetHeights(0, 0, 33, 33, data->GetHeights(0, 0, 33, 33));
        Terrain* t = GameObject::Create("edited")->AddComponent<Terrain>();
        t->chunkCells = 8;
        t->SetTerrainData(edited);
        t->SetMaterialTemplate(Material::Create("Custom/Terrain"));
        ASSERT_EQ(CollectAll(*t, false).size(), 16u);
        CollectAll(*t, true); // two levels of every chunk built
        const int built = t->chunkMeshBuilds();
        EXPECT_EQ(built, 32) << c.what;

        std::vector<float> bump(size_t(c.w) * c.h);
        for (size_t i = 0; i < bump.size(); ++i)
            bump[i] = 0.6f + 0.01f * float(i % 7);
        edited->SetHeights(c.x, c.z, c.w, c.h, bump);
        const std::vector<DrawItem> fine = CollectAll(*t, false);
        const std::vector<DrawItem> coarse = CollectAll(*t, true);
        EXPECT_EQ(t->chunkMeshBuilds() - built, 2 * c.chunks) << c.what;

        // The same heights from scratch.
        auto fresh = std::make_shared<TerrainData>();
        fresh->SetHeightmapResolution(33);
        fresh->SetSize({64, 10, 64});
        fresh->SetHeights(0, 0, 33, 33, edited->GetHeights(0, 0, 33, 33));
        Terrain* r = GameObject::Create("reference")->AddComponent<Terrain>();
        r->chunkCells = 8;
        r->SetTerrainData(fresh);
        r->SetMaterialTemplate(Material::Create("Custom/Terrain"));
        const std::vector<DrawItem> refFine = CollectAll(*r, false), refCoarse = CollectAll(*r, true);
        ASSERT_EQ(fine.size(), refFine.size()) << c.what;
        ASSERT_EQ(coarse.size(), refCoarse.size()) << c.what;
        for (const auto& [got, want] : {std::pair(&fine, &refFine), std::pair(&coarse, &refCoarse)})
            for (size_t k = 0; k < got->size(); ++k) {
                const Mesh& a = *(*got)[k].mesh;
                const Mesh& b = *(*want)[k].mesh;
                ASSERT_EQ(a.vertices().size(), b.vertices().size()) << c.what;
                for (size_t i = 0; i < a.vertices().size(); ++i) {
                    SCOPED_TRACE(::testing::Message() << c.what << ": chunk " << k << " vertex " << i);
                    EXPECT_NEAR(a.vertices()[i].y, b.vertices()[i].y, 1e-5f);
                    EXPECT_NEAR(a.normals()[i].x, b.normals()[i].x, 1e-5f);
                    EXPECT_NEAR(a.normals()[i].z, b.normals()[i].z, 1e-5f);
                }
                EXPECT_NEAR(a.bounds().max().y, b.bounds().max().y, 1e-5f) << c.what;
            }
        DestroyImmediate(t->gameObject());
        DestroyImmediate(r->gameObject());
    }
}

TEST_F(TerrainFixture, ANewResolutionRebuildsEverything) {
    Terrain* t = object->AddComponent<Terrain>();
    t->chunkCells = 8;
    t->SetTerrainData(data);
    t->SetMaterialTemplate(Material::Create("Custom/Terrain"));
    EXPECT_EQ(CollectAll(*t, false).size(), 16u);
    data->SetHeightmapResolution(17);
    EXPECT_EQ(CollectAll(*t, false).size(), 4u);
    EXPECT_EQ(t->chunkCount(), 4);
}

// The region hook gets each edited block (the whole grid on first sight); the whole-heights hook
// still runs on every change.
TEST_F(TerrainFixture, RegionHookGetsTheEditedBlocks) {
    std::vector<HeightRect> regions;
    int wholeCalls = 0;
    Terrain* t = object->AddComponent<Terrain>();
    t->onHeightsRegionChanged = [&](Terrain&, const HeightRect& r) { regions.push_back(r); };
    t->onHeightsChanged = [&](Terrain&) { ++wholeCalls; };
    t->SetTerrainData(data);
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].w, 33);
    EXPECT_EQ(regions[0].h, 33);
    regions.clear();
    data->SetHeights(3, 4, 2, 2, {0.1f, 0.1f, 0.1f, 0.1f});
    data->SetHeights(30, -1, 5, 2, std::vector<float>(10, 0.2f)); // clipped to the grid
    driver.Step();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].x, 3);
    EXPECT_EQ(regions[0].z, 4);
    EXPECT_EQ(regions[0].w, 2);
    EXPECT_EQ(regions[0].h, 2);
    EXPECT_EQ(regions[1].x, 30);
    EXPECT_EQ(regions[1].z, 0);
    EXPECT_EQ(regions[1].w, 3);
    EXPECT_EQ(regions[1].h, 1);
    EXPECT_EQ(wholeCalls, 2);
}
