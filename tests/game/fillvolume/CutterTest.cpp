// The cutter's pieces: how a straddling triangle is trimmed (which corners go where, which way it
// faces), how outline segments chain into loops, how a loop is capped, and what a cut leaves on the
// object it cuts.
#include "game/fillvolume/Cutter.h"
#include "game/fillvolume/GeneratedMesh.h"
#include "game/fillvolume/MeshTriangle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/fillvolume/LoadMeshes.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

using namespace engine;
using loadmeshes::Triangle;

namespace {

constexpr float kEps = 1e-5f;

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
    EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// The load display's plane: everything below height h stays, n = (0, -1, 0) points down into it.
Cutter::Plane Below(float h) {
    return {{0, -1, 0}, h};
}

MeshTriangle MakeTriangle(std::array<Vector3, 3> v, std::array<Vector3, 3> n, std::array<Vector2, 3> uv,
                          int submesh = 0) {
    return MeshTriangle(v, n, uv, submesh);
}

std::vector<Triangle> Pieces(const GeneratedMesh& m, int submesh) {
    std::vector<Triangle> out;
    if (submesh >= static_cast<int>(m.SubmeshIndices().size())) return out;
    const auto& idx = m.SubmeshIndices()[submesh];
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Triangle t;
        for (size_t k = 0; k < 3; ++k)
            t.push_back({m.Vertices()[idx[i + k]], m.Normals()[idx[i + k]], m.UVs()[idx[i + k]]});
        out.push_back(std::move(t));
    }
    return out;
}

class CutterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearRecent();
        target = GameObject::Create("load");
        filter = target->AddComponent<MeshFilter>();
        renderer = target->AddComponent<MeshRenderer>();
        material = std::make_shared<Material>();
        other = std::make_shared<Material>();
        renderer->SetSharedMaterials({material, other});
    }
    void Cut(std::shared_ptr<Mesh> mesh, float h) {
        cutter.Cut(target, std::move(mesh), {0, h, 0}, Vector3::up());
    }

    std::unique_ptr<World> world = std::make_unique<World>();
    GameObject* target = nullptr;
    MeshFilter* filter = nullptr;
    MeshRenderer* renderer = nullptr;
    std::shared_ptr<Material> material, other;
    Cutter cutter;
};

// Two corners below the plane: the quadrilateral k0, k1, p2, p1 in two triangles. Triangle one
// (k0, p1, p2) winds against the corner normal and is flipped; the cut points blend the normals
// without renormalizing and the texture coordinates by the same fraction.
TEST_F(CutterFixture, TwoKeptCornersGiveTwoTrianglesFacingTheCornerNormal) {
    const MeshTriangle source = MakeTriangle({Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0, 1, 0}},
                                             {Vector3{0, 0, 1}, Vector3{0, 0.6f, 0.8f}, Vector3{1, 0, 0}},
                                             {Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}}, 4);
    GeneratedMesh left;
    std::vector<Vector3> added;
    cutter.CutTriangle(Below(0.5f), source, true, true, false, left, added);

    ASSERT_EQ(added.size(), 2u);
    ExpectNear(added[0], {0, 0.5f, 0}, "p1 on the edge from the first kept corner");
    ExpectNear(added[1], {0.5f, 0.5f, 0}, "p2 on the edge from the second kept corner");

    ASSERT_EQ(left.SubmeshIndices().size(), 5u) << "the pieces stay in the source triangle's submesh";
    const auto pieces = Pieces(left, 4);
    ASSERT_EQ(pieces.size(), 2u);
    // Triangle one, flipped from (k0, p1, p2) to (p2, p1, k0).
    ExpectNear(pieces[0][0].position, {0.5f, 0.5f, 0}, "one: p2 first after the flip");
    ExpectNear(pieces[0][1].position, {0, 0.5f, 0}, "one: p1");
    ExpectNear(pieces[0][2].position, {0, 0, 0}, "one: k0 last");
    ExpectNear(pieces[0][0].normal, {0.5f, 0.3f, 0.4f}, "p2 normal, halfway from the second kept corner");
    ExpectNear(pieces[0][1].normal, {0.5f, 0, 0.5f}, "p1 normal, halfway and unnormalized");
    ExpectNear(pieces[0][2].normal, {0, 0, 1}, "k0 normal");
    ExpectNear(pieces[0][1].uv, {0, 0.5f}, "p1 texture coordinate");
    ExpectNear(pieces[0][0].uv, {0.5f, 0.5f}, "p2 texture coordinate");
    // Triangle two (k0, k1, p2) already winds along the corner normal.
    ExpectNear(pieces[1][0].position, {0, 0, 0}, "two: k0");
    ExpectNear(pieces[1][1].position, {1, 0, 0}, "two: k1");
    ExpectNear(pieces[1][2].position, {0.5f, 0.5f, 0}, "two: p2");
    ExpectNear(pieces[1][1].normal, {0, 0.6f, 0.8f}, "two: k1 normal");
    for (const Triangle& t : pieces)
        EXPECT_GT(loadmeshes::Winding(t, {0, 0, 1}), 0.0f);
}

// One corner below: its record holds it twice, so triangle two collapses (k0 = k1) and is dropped.
TEST_F(CutterFixture, OneKeptCornerGivesOneTriangle) {
    const MeshTriangle source = MakeTriangle({Vector3{0, 0, 0}, Vector3{1, 1, 0}, Vector3{0, 1, 0}},
                                             {Vector3{0, 0, 1}, Vector3{0, 0, 1}, Vector3{0, 0, 1}},
                                             {Vector2{0, 0}, Vector2{1, 1}, Vector2{0, 1}});
    GeneratedMesh left;
    std::vector<Vector3> added;
    cutter.CutTriangle(Below(0.5f), source, true, false, false, left, added);
    ASSERT_EQ(added.size(), 2u);
    ExpectNear(added[0], {0.5f, 0.5f, 0}, "p1 towards the first removed corner");
    ExpectNear(added[1], {0, 0.5f, 0}, "p2 towards the second removed corner");
    const auto pieces = Pieces(left, 0);
    ASSERT_EQ(pieces.size(), 1u);
    ExpectNear(pieces[0][0].position, {0, 0, 0}, "k0");
    ExpectNear(pieces[0][1].position, {0.5f, 0.5f, 0}, "p1");
    ExpectNear(pieces[0][2].position, {0, 0.5f, 0}, "p2");
    ExpectNear(pieces[0][1].uv, {0.5f, 0.5f}, "p1 texture coordinate");
}

// Whichever corners lie below, the kept piece is the part of the triangle under the plane, faces the
// source's way, and adds one outline segment. Corners (0,0,0), (2,0,0), (0,2,0) cut at the heights
// below: two kept corners leave 1 - (1 - h/2)^2 of the area, one kept corner (the top one lifted out
// of the way) leaves (h/2)^2.
struct SideCase {
    const char* name;
    std::array<Vector3, 3> corners;
    float h;
    size_t triangles;
    float keptArea;
};

class CutterSides : public CutterFixture, public ::testing::WithParamInterface<SideCase> {};

TEST_P(CutterSides, KeptPieceIsThePartBelowThePlane) {
    const SideCase& c = GetParam();
    Cut(loadmeshes::FromCorners({{c.corners[0], c.corners[1], c.corners[2]}}), c.h);
    ASSERT_TRUE(filter->mesh);
    const Vector3 face =
        Vector3::Cross(c.corners[1] - c.corners[0], c.corners[2] - c.corners[0]).normalized();
    const auto kept = loadmeshes::Triangles(*filter->mesh, 0);
    ASSERT_EQ(kept.size(), c.triangles);
    float area = 0;
    for (const Triangle& t : kept) {
        area += loadmeshes::Area(t);
        EXPECT_GE(loadmeshes::Winding(t, face), 0.0f) << "faces the source's way";
        for (const auto& corner : t)
            EXPECT_LE(corner.position.y, c.h + kEps);
    }
    EXPECT_NEAR(area, c.keptArea, 1e-4f);
}

const Vector3 kA{0, 0, 0}, kB{2, 0, 0}, kC{0, 2, 0};
INSTANTIATE_TEST_SUITE_P(
    CornerOrders, CutterSides,
    ::testing::Values(SideCase{"TwoKeptFirstSecond", {kA, kB, kC}, 1.0f, 2, 2.0f * 0.75f},
                      SideCase{"TwoKeptSecondThird", {kC, kA, kB}, 1.0f, 2, 2.0f * 0.75f},
                      SideCase{"TwoKeptFirstThird", {kB, kC, kA}, 0.5f, 2, 2.0f * (1 - 0.75f * 0.75f)},
                      SideCase{"OneKeptFirst", {kA, Vector3{2, 2, 0}, kC}, 1.0f, 1, 2.0f * 0.25f},
                      SideCase{"OneKeptSecond", {kC, kA, Vector3{2, 2, 0}}, 1.0f, 1, 2.0f * 0.25f},
                      SideCase{"OneKeptThird", {Vector3{2, 2, 0}, kC, kA}, 0.5f, 1, 2.0f * 0.0625f}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// A corner exactly on the plane counts as removed: the triangle is cut, both cut points fall on that
// corner, triangle one is a sliver of no area that is still drawn, and triangle two is the source.
class OnPlaneCorner : public CutterFixture, public ::testing::WithParamInterface<int> {};

TEST_P(OnPlaneCorner, TwoKeptCornersAndOneOnThePlaneRebuildTheSource) {
    std::array<Vector3, 3> corners{Vector3{0, 0, 0}, Vector3{1, 0, 0.5f}, Vector3{0.25f, 0, 1}};
    corners[GetParam()].y = 0.5f;
    GeneratedMesh left;
    std::vector<Vector3> added;
    const auto mesh = loadmeshes::FromCorners({{corners[0], corners[1], corners[2]}});
    const Vector3 face = mesh->normals()[0];
    cutter.editedMesh = mesh;
    cutter.SeparateMeshes(left, Below(0.5f), added);

    ASSERT_EQ(added.size(), 2u);
    ExpectNear(added[0], corners[GetParam()], "p1 on the corner on the plane");
    ExpectNear(added[1], corners[GetParam()], "p2 on the corner on the plane");
    const auto pieces = Pieces(left, 0);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(loadmeshes::Area(pieces[0]), 0.0f, 1e-6f) << "the sliver is kept";
    EXPECT_GT(loadmeshes::Winding(pieces[1], face), 0.0f) << "the rebuilt triangle faces the source's way";
    for (const Vector3& corner : corners) {
        bool found = false;
        for (const auto& c : pieces[1])
            found = found || (c.position - corner).sqrMagnitude() < 1e-10f;
        EXPECT_TRUE(found) << "triangle two holds every source corner";
    }
}

INSTANTIATE_TEST_SUITE_P(WhichCorner, OnPlaneCorner, ::testing::Values(0, 1, 2));

// Segments come in any order and either way round; passes repeat until nothing continues the loop,
// and a point within 1e-5 of the loop's end continues it.
TEST(CutterOutline, EvaluatePairsChainsSegmentsInAnyOrderAndDirection) {
    const Vector3 p0{0, 0, 0}, p1{1, 0, 0}, p2{1, 0, 1}, p3{0, 0, 1};
    const Vector3 p1Near = p1 + Vector3{4e-6f, 0, 0};
    const std::vector<Vector3> segments{p0, p1, p3, p0, p2, p3, p2, p1Near};
    std::vector<Vector3> visited{p0, p1};
    std::vector<Vector3> polygon{p0, p1};
    Cutter::EvaluatePairs(segments, visited, polygon);
    ASSERT_EQ(polygon.size(), 4u);
    EXPECT_EQ(polygon[2].x, p2.x);
    EXPECT_EQ(polygon[2].z, p2.z);
    EXPECT_EQ(polygon[3].x, p3.x);
    EXPECT_EQ(polygon[3].z, p3.z);
    EXPECT_EQ(visited.size(), 4u);
}

// Capping a square: the apex sits 8 / 4 = 2 off the average along local z, every triangle faces out
// of the kept part (-n, up), lies in the cap submesh (one past an empty one) and maps 0.2 texture
// units per unit around (0.5, 0.5) at the apex.
TEST(CutterOutline, FillFansASquareAroundItsOffsetApex) {
    Cutter cutter;
    cutter.editedMesh = loadmeshes::FromCorners({loadmeshes::UnitBoxCorners()});
    const float h = 0.25f;
    const std::vector<Vector3> square{{-1, h, -1}, {1, h, -1}, {1, h, 1}, {-1, h, 1}};
    GeneratedMesh left;
    cutter.Fill(square, Below(h), left);

    ASSERT_EQ(left.SubmeshIndices().size(), 3u);
    EXPECT_TRUE(left.SubmeshIndices()[0].empty());
    EXPECT_TRUE(left.SubmeshIndices()[1].empty());
    const auto fan = Pieces(left, 2);
    ASSERT_EQ(fan.size(), 4u);
    const Vector3 apex{0, h, 2};
    for (size_t i = 0; i < fan.size(); ++i) {
        const Triangle& t = fan[i];
        EXPECT_GT(loadmeshes::Winding(t, Vector3::up()), 0.0f) << "triangle " << i;
        int apexCorners = 0;
        for (const auto& c : t) {
            ExpectNear(c.normal, Vector3::up(), "cap normal");
            if ((c.position - apex).sqrMagnitude() < 1e-10f) {
                ++apexCorners;
                ExpectNear(c.uv, {0.5f, 0.5f}, "apex texture coordinate");
            } else {
                // left = (-0.2, 0, 0), up = (0, -1, 0.2).
                const Vector3 d = c.position - apex;
                ExpectNear(c.uv, {0.5f - 0.2f * d.x, 0.5f + 0.2f * d.z}, "edge texture coordinate");
            }
        }
        EXPECT_EQ(apexCorners, 1) << "triangle " << i;
    }
    // The fan closes the loop: the last triangle joins the last point to the first.
    bool closes = false;
    for (const auto& c : fan[3])
        closes = closes || (c.position - square[0]).sqrMagnitude() < 1e-10f;
    EXPECT_TRUE(closes);
}

// A segment whose first point is already on a loop starts no loop of its own: one closed outline,
// whatever its order, is one cap; two outlines are two caps.
TEST(CutterOutline, FillCutCapsEachClosedOutlineOnce) {
    Cutter cutter;
    cutter.editedMesh = loadmeshes::FromCorners({loadmeshes::UnitBoxCorners()});
    auto square = [](float x) {
        const Vector3 a{x, 0, 0}, b{x + 1, 0, 0}, c{x + 1, 0, 1}, d{x, 0, 1};
        return std::vector<Vector3>{a, b, c, b, d, c, a, d};
    };
    GeneratedMesh one;
    cutter.FillCut(square(0), Below(0), one);
    EXPECT_EQ(Pieces(one, 2).size(), 4u);

    std::vector<Vector3> both = square(0);
    const auto second = square(5);
    both.insert(both.end(), second.begin(), second.end());
    GeneratedMesh two;
    cutter.FillCut(both, Below(0), two);
    EXPECT_EQ(Pieces(two, 2).size(), 8u);
}

TEST(CutterGeneratedMesh, AddTriangleGrowsEmptySubmeshesAndTheEngineMeshCopiesTheChannels) {
    GeneratedMesh m;
    const std::array<Vector3, 3> v{Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 0, 0}};
    const std::array<Vector3, 3> n{Vector3{0, 0, -1}, Vector3{0, 0, -1}, Vector3{0, 0, -1}};
    const std::array<Vector2, 3> uv{Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 0}};
    const std::array<Vector4, 3> tangents{};
    m.AddTriangle(v, n, uv, 2, tangents);
    m.AddTriangle(MakeTriangle(v, n, uv, 0));
    ASSERT_EQ(m.SubmeshIndices().size(), 3u);
    EXPECT_EQ(m.SubmeshIndices()[0], (std::vector<int32_t>{3, 4, 5}));
    EXPECT_TRUE(m.SubmeshIndices()[1].empty());
    EXPECT_EQ(m.SubmeshIndices()[2], (std::vector<int32_t>{0, 1, 2}));

    const auto mesh = m.GetGeneratedMesh();
    EXPECT_EQ(mesh->subMeshCount(), 3);
    EXPECT_EQ(mesh->vertexCount(), 6);
    EXPECT_EQ(mesh->uv2().size(), mesh->uv().size());
    EXPECT_EQ(mesh->uv2()[1].y, 1.0f);
    EXPECT_EQ(mesh->GetTriangles(2), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_NEAR(mesh->bounds().max().y, 1.0f, kEps);
}

// A triangle that lost a corner would index past the lists; it is refused and the mesh stays whole.
TEST(CutterGeneratedMesh, TriangleWithoutThreeCornersIsRefused) {
    GeneratedMesh m;
    MeshTriangle t = MakeTriangle({Vector3{0, 0, 0}, Vector3{0, 1, 0}, Vector3{1, 0, 0}}, {}, {});
    t.SetVertices({Vector3{0, 0, 0}, Vector3{0, 1, 0}});
    m.AddTriangle(t);
    EXPECT_TRUE(m.Vertices().empty());
    EXPECT_TRUE(m.SubmeshIndices().empty());
}

// No source: the error line, and the object keeps its mesh and materials.
TEST_F(CutterFixture, NoSourceMeshLogsAndKeepsTheObjectAsItIs) {
    const auto current = loadmeshes::FromCorners({loadmeshes::UnitBoxCorners()});
    filter->SetMesh(current);
    Cut(nullptr, 0.5f);
    EXPECT_TRUE(Log::Contains("Need mesh to cut", LogLevel::Error));
    EXPECT_EQ(filter->mesh, current);
    EXPECT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(cutter.editedMesh, nullptr);
}

// The normal is turned into the object's frame by rotation alone: a load object tipped on its side and
// squashed, cut with its own up, keeps the same heap as an upright one.
TEST_F(CutterFixture, NormalIsTurnedIntoTheObjectsFrame) {
    const auto box = loadmeshes::FromCorners({loadmeshes::UnitBoxCorners()});
    target->SetLocalRotation(Quaternion::Euler(30, 0, 90));
    target->SetLocalScale({2, 3, 0.5f});
    cutter.Cut(target, box, {0, 0.5f, 0}, target->up());
    const auto tipped = filter->mesh;

    target->SetLocalRotation(Quaternion::identity());
    target->SetLocalScale({1, 1, 1});
    Cut(box, 0.5f);
    const auto upright = filter->mesh;
    ASSERT_TRUE(tipped && upright);
    ASSERT_EQ(tipped->vertexCount(), upright->vertexCount());
    for (int i = 0; i < upright->vertexCount(); ++i)
        ExpectNear(tipped->vertices()[i], upright->vertices()[i], "same heap");
    EXPECT_NEAR(tipped->bounds().max().y, 0.5f, kEps);
}

} // namespace
