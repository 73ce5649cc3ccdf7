// The load display: a unit box of load (standing on y = 0, flat top at 1) cut at fill fractions, as a
// trailer's or a tank's fill changes.
#include "game/fillvolume/FillVolumeController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/fillvolume/LoadMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace engine;
using loadmeshes::Triangle;

namespace {

constexpr float kEps = 1e-5f;

float SurfaceArea(const std::vector<Triangle>& triangles) {
    float a = 0;
    for (const Triangle& t : triangles)
        a += loadmeshes::Area(t);
    return a;
}

bool Near(Vector3 a, Vector3 b) {
    return (a - b).sqrMagnitude() < 1e-10f;
}

// The apex of a cap triangle: the corner mapped to the centre of the cap texture.
Vector3 Apex(const Triangle& t) {
    for (const auto& c : t)
        if (c.uv.x == 0.5f && c.uv.y == 0.5f) return c.position;
    ADD_FAILURE() << "a cap triangle without its apex";
    return {};
}

class LoadDisplay : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearRecent(); }

    // Builds the trailer as a template would: configured while inactive, then woken.
    void Build(std::shared_ptr<Mesh> mesh) {
        templateMesh = mesh;
        trailer = GameObject::Create("trailer");
        trailer->SetActive(false);
        load = GameObject::Create("load");
        load->SetParent(trailer, false);
        filter = load->AddComponent<MeshFilter>();
        filter->SetMesh(std::move(mesh));
        renderer = load->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials({first, second});
        display = trailer->AddComponent<FillVolumeController>();
        display->fillVolume.Reset(load);
        trailer->SetActive(true);
    }
    void BuildBox() { Build(loadmeshes::FromCorners({loadmeshes::UnitBoxCorners()})); }

    const Mesh& Shown() const { return *filter->mesh; }
    void ExpectAllMaterialsFirst(size_t count) const {
        const auto& m = renderer->sharedMaterials();
        ASSERT_EQ(m.size(), count);
        for (const auto& entry : m)
            EXPECT_EQ(entry, first);
    }
    // Cap triangles lie in the plane y = h, face up out of the heap and wind that way.
    void ExpectCapAt(int submesh, float h) const {
        const auto cap = loadmeshes::Triangles(Shown(), submesh);
        ASSERT_FALSE(cap.empty());
        for (const Triangle& t : cap) {
            EXPECT_GE(loadmeshes::Winding(t, Vector3::up()), 0.0f);
            for (const auto& c : t) {
                EXPECT_NEAR(c.position.y, h, kEps);
                EXPECT_EQ(c.normal.x, 0.0f);
                EXPECT_EQ(c.normal.y, 1.0f);
                EXPECT_EQ(c.normal.z, 0.0f);
            }
        }
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    std::shared_ptr<Material> first = std::make_shared<Material>(), second = std::make_shared<Material>();
    std::shared_ptr<Mesh> templateMesh;
    GameObject* trailer = nullptr;
    GameObject* load = nullptr;
    MeshFilter* filter = nullptr;
    MeshRenderer* renderer = nullptr;
    FillVolumeController* display = nullptr;
};

// The full load is the load object's own copy of its mesh; its height is its highest point, but never
// below the origin.
struct HeightCase {
    const char* name;
    Vector3 offset;
    float maxheight;
};
class LoadDisplayHeights : public LoadDisplay, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(LoadDisplayHeights, TakesItsOwnCopyAndMeasuresTheTop) {
    Build(loadmeshes::FromCorners({loadmeshes::UnitBoxCorners(GetParam().offset)}));
    ASSERT_TRUE(display->startMesh);
    EXPECT_NE(display->startMesh, templateMesh) << "not the template's shared mesh";
    EXPECT_EQ(filter->mesh, display->startMesh);
    EXPECT_EQ(display->startMesh->vertices().size(), templateMesh->vertices().size());
    EXPECT_FLOAT_EQ(display->maxheight, GetParam().maxheight);
}

INSTANTIATE_TEST_SUITE_P(Meshes, LoadDisplayHeights,
                         ::testing::Values(HeightCase{"OnTheOrigin", {0, 0, 0}, 1.0f},
                                           HeightCase{"AcrossTheOrigin", {0, -0.25f, 0}, 0.75f},
                                           HeightCase{"WhollyBelow", {0, -3, 0}, 0.0f}),
                         [](const ::testing::TestParamInfo<HeightCase>& info) {
                             return std::string(info.param.name);
                         });

// Full: the flat top lies on the plane, so it is cut away and a cap takes its place at the same
// height. Sides and bottom are all there (the sides' triangles that touched the top come back whole,
// beside a sliver each), and the cap's outline is the four top corners.
TEST_F(LoadDisplay, FullLoadLooksUnchangedWithACapForItsTop) {
    BuildBox();
    display->UpdateFillVolume(1.0f);
    ASSERT_EQ(Shown().subMeshCount(), 3);
    const auto body = loadmeshes::Triangles(Shown(), 0);
    EXPECT_NEAR(SurfaceArea(body), 5.0f, 1e-4f) << "four sides and the bottom";
    for (const Triangle& t : body)
        EXPECT_FALSE(t[0].position.y == 1.0f && t[1].position.y == 1.0f && t[2].position.y == 1.0f)
            << "the old top is gone";
    EXPECT_TRUE(Shown().GetTriangles(1).empty());
    ExpectCapAt(2, 1.0f);
    for (Vector3 corner : {Vector3{-0.5f, 1, -0.5f}, Vector3{0.5f, 1, -0.5f}, Vector3{0.5f, 1, 0.5f},
                           Vector3{-0.5f, 1, 0.5f}}) {
        bool found = false;
        for (const Triangle& t : loadmeshes::Triangles(Shown(), 2))
            for (const auto& c : t)
                found = found || Near(c.position, corner);
        EXPECT_TRUE(found) << "the cap reaches every top corner";
    }
    EXPECT_NEAR(Shown().bounds().min().y, 0.0f, kEps);
    EXPECT_NEAR(Shown().bounds().max().y, 1.0f, kEps);
    ExpectAllMaterialsFirst(3);
}

// Above full: nothing reaches the plane, every triangle comes back unchanged and in order, no cap.
TEST_F(LoadDisplay, AboveFullKeepsEverythingWithoutACap) {
    BuildBox();
    display->UpdateFillVolume(1.5f);
    EXPECT_EQ(Shown().subMeshCount(), 1);
    const auto before = loadmeshes::Triangles(*templateMesh, 0);
    const auto after = loadmeshes::Triangles(Shown(), 0);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(after[i][k].position.y, before[i][k].position.y);
            EXPECT_TRUE(Near(after[i][k].position, before[i][k].position));
            EXPECT_TRUE(Near(after[i][k].normal, before[i][k].normal));
            EXPECT_TRUE(after[i][k].uv == before[i][k].uv);
        }
    ExpectAllMaterialsFirst(1);
}

// Half: the heap is half as high, sides halved, capped at 0.5 with the cap mapped 0.2 texture units a
// unit around its apex (left = (-0.2, 0, 0), up = (0, -1, 0.2)).
TEST_F(LoadDisplay, HalfLoadIsHalfAsHighAndCappedAtHalfHeight) {
    BuildBox();
    display->UpdateFillVolume(0.5f);
    ASSERT_EQ(Shown().subMeshCount(), 3);
    const auto body = loadmeshes::Triangles(Shown(), 0);
    EXPECT_NEAR(SurfaceArea(body), 3.0f, 1e-4f) << "four half sides and the bottom";
    for (const Triangle& t : body)
        for (const auto& c : t)
            EXPECT_LE(c.position.y, 0.5f + kEps);
    EXPECT_NEAR(Shown().bounds().max().y, 0.5f, kEps);
    EXPECT_TRUE(Shown().GetTriangles(1).empty()) << "an empty submesh between the load and its cap";
    ExpectCapAt(2, 0.5f);

    const auto cap = loadmeshes::Triangles(Shown(), 2);
    EXPECT_GE(SurfaceArea(cap), 1.0f - 1e-4f) << "the cap covers the cut";
    const Vector3 apex = Apex(cap[0]);
    for (const Triangle& t : cap) {
        EXPECT_TRUE(Near(Apex(t), apex)) << "one loop, one apex";
        for (const auto& c : t) {
            const Vector3 d = c.position - apex;
            EXPECT_NEAR(c.uv.x, 0.5f - 0.2f * d.x, kEps);
            EXPECT_NEAR(c.uv.y, 0.5f + 0.2f * d.z, kEps);
        }
    }
    EXPECT_NEAR(apex.x, 0.0f, kEps);
    EXPECT_GT(apex.z, 0.0f) << "the apex sits 8 / count off the outline's average along z";
    ExpectAllMaterialsFirst(3);
}

// Empty: the plane lies on the bottom, so nothing stays; the renderer gets its one-entry array.
TEST_F(LoadDisplay, EmptyLoadLeavesNoTrianglesAndOneMaterial) {
    BuildBox();
    display->UpdateFillVolume(0.0f);
    EXPECT_EQ(Shown().vertexCount(), 0);
    EXPECT_EQ(Shown().indexCount(), 0);
    ExpectAllMaterialsFirst(1);
}

// Two heaps in one mesh: two outlines, each capped by a fan around its own apex.
TEST_F(LoadDisplay, TwoSeparatePiecesGetACapEach) {
    std::vector<Vector3> corners = loadmeshes::UnitBoxCorners({-2, 0, 0});
    const auto right = loadmeshes::UnitBoxCorners({2, 0, 0});
    corners.insert(corners.end(), right.begin(), right.end());
    Build(loadmeshes::FromCorners({corners}));
    display->UpdateFillVolume(0.5f);
    ExpectCapAt(2, 0.5f);
    std::vector<Vector3> apexes;
    for (const Triangle& t : loadmeshes::Triangles(Shown(), 2)) {
        const Vector3 apex = Apex(t);
        bool known = false;
        for (Vector3 a : apexes)
            known = known || Near(a, apex);
        if (!known) apexes.push_back(apex);
        ASSERT_NEAR(std::fabs(apex.x), 2.0f, kEps) << "each apex over its own heap";
        for (const auto& c : t)
            EXPECT_LE(std::fabs(c.position.x - apex.x), 0.5f + kEps) << "no fan spans both";
    }
    EXPECT_EQ(apexes.size(), 2u);
}

// With two source submeshes the cap goes to submesh 3; submesh 2 stays empty; all four draw with the
// first material.
TEST_F(LoadDisplay, CapSubmeshFollowsTheSourcesSubmeshCount) {
    const auto corners = loadmeshes::UnitBoxCorners();
    // The box's faces come +z, -z, +x, -x, +y, -y: the bottom is the last six corners.
    Build(loadmeshes::FromCorners({std::vector<Vector3>(corners.begin(), corners.end() - 6),
                                   std::vector<Vector3>(corners.end() - 6, corners.end())}));
    display->UpdateFillVolume(0.5f);
    ASSERT_EQ(Shown().subMeshCount(), 4);
    EXPECT_EQ(Shown().GetTriangles(1).size(), 6u) << "the bottom stays in its submesh";
    EXPECT_TRUE(Shown().GetTriangles(2).empty());
    ExpectCapAt(3, 0.5f);
    ExpectAllMaterialsFirst(4);
}

// Every cut starts from the full load: the same fraction gives the same mesh whatever came between,
// the full load is never touched, and the mesh a cut replaces is let go.
TEST_F(LoadDisplay, SameFractionGivesTheSameMeshAndOldCutsAreReleased) {
    BuildBox();
    const std::vector<Vector3> full = display->startMesh->vertices();
    display->UpdateFillVolume(0.5f);
    const auto firstCut = filter->mesh;
    const std::weak_ptr<Mesh> released = filter->mesh;
    display->UpdateFillVolume(0.3f);
    display->UpdateFillVolume(0.5f);
    const auto& again = Shown();
    ASSERT_NE(firstCut.get(), &again);
    EXPECT_EQ(again.vertices().size(), firstCut->vertices().size());
    for (size_t i = 0; i < again.vertices().size(); ++i) {
        EXPECT_TRUE(Near(again.vertices()[i], firstCut->vertices()[i]));
        EXPECT_TRUE(Near(again.normals()[i], firstCut->normals()[i]));
        EXPECT_TRUE(again.uv()[i] == firstCut->uv()[i]);
    }
    ASSERT_EQ(again.subMeshCount(), firstCut->subMeshCount());
    for (int s = 0; s < again.subMeshCount(); ++s)
        EXPECT_EQ(again.GetTriangles(s), firstCut->GetTriangles(s));

    ASSERT_EQ(display->startMesh->vertices().size(), full.size());
    for (size_t i = 0; i < full.size(); ++i)
        EXPECT_TRUE(Near(display->startMesh->vertices()[i], full[i]));

    const std::weak_ptr<Mesh> current = filter->mesh;
    display->UpdateFillVolume(0.7f);
    EXPECT_TRUE(current.expired()) << "the replaced cut is freed";
}

// A load object without a mesh: every update logs the error and leaves the object as it is.
TEST_F(LoadDisplay, NoMeshLogsTheErrorAndKeepsTheObject) {
    Build(nullptr);
    EXPECT_EQ(display->startMesh, nullptr);
    EXPECT_EQ(display->maxheight, 0.0f);
    display->UpdateFillVolume(0.5f);
    EXPECT_TRUE(Log::Contains("Need mesh to cut", LogLevel::Error));
    EXPECT_EQ(filter->mesh, nullptr);
    EXPECT_EQ(renderer->sharedMaterials().size(), 2u);
}

// Another component's creation may set the fill before this one wakes: the full load is taken then,
// and waking later does not take the cut mesh for the full one.
TEST_F(LoadDisplay, FillSetBeforeWakingStillStartsFromTheFullLoad) {
    trailer = GameObject::Create("trailer");
    trailer->SetActive(false);
    load = GameObject::Create("load");
    load->SetParent(trailer, false);
    filter = load->AddComponent<MeshFilter>();
    filter->SetMesh(loadmeshes::FromCorners({loadmeshes::UnitBoxCorners()}));
    renderer = load->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterials({first});
    display = trailer->AddComponent<FillVolumeController>();
    display->fillVolume.Reset(load);
    display->UpdateFillVolume(0.5f);
    EXPECT_NEAR(Shown().bounds().max().y, 0.5f, kEps);
    trailer->SetActive(true);
    EXPECT_FLOAT_EQ(display->maxheight, 1.0f);
    display->UpdateFillVolume(1.5f);
    EXPECT_NEAR(Shown().bounds().max().y, 1.0f, kEps);
    EXPECT_EQ(Shown().subMeshCount(), 1);
}

// Hiding and showing only switch the load object; the full load stays as measured.
TEST_F(LoadDisplay, HideAndShowSwitchTheLoadObjectOnly) {
    BuildBox();
    const auto full = display->startMesh;
    display->Hide();
    EXPECT_FALSE(load->activeSelf());
    display->Show();
    EXPECT_TRUE(load->activeSelf());
    display->Hide();
    display->Show();
    EXPECT_EQ(display->startMesh, full);
    EXPECT_FLOAT_EQ(display->maxheight, 1.0f);
    display->UpdateFillVolume(0.5f);
    EXPECT_NEAR(Shown().bounds().max().y, 0.5f, kEps);
}

} // namespace
