/*
 * Checks mesh data on the CPU side, with no window or backend. Generated shapes are tested for the
 * winding that culling relies on, and a box then serves as input for appending and for the version
 * counters. Hand-made meshes cover bounds, submeshes and the filtering of bad indices. The version
 * counters matter to whoever uploads a mesh: one moves on any change, the other only when the
 * index buffer has to be rebuilt.
 */
#include "platform/render/Mesh.h"
#include "platform/render/RenderQueue.h"

#include <gtest/gtest.h>

using namespace engine;

// Front faces wind so that (b - a) x (c - a) points out of the surface; the GL backend culls by that
// winding, so a shape wound the other way would be invisible from outside.
class ShapeWinding : public ::testing::TestWithParam<const char*> {};

// Compares each triangle's winding with the normals stored at its corners. A shape with both
// winding and normals reversed would pass, so this proves that they agree, not that they point
// outwards.
TEST_P(ShapeWinding, TrianglesFaceAlongTheirNormals) {
    const std::string shape = GetParam();
    // Any name not listed here falls through to the plane, so a shape added to the suite's values
    // needs its own branch or it will test the plane again.
    std::shared_ptr<Mesh> m = shape == "box"        ? Meshes::Box({1, 2, 3})
                              : shape == "cylinder" ? Meshes::Cylinder(1, 2, 12)
                              : shape == "sphere"   ? Meshes::Sphere(1, 12, 8)
                                                    : Meshes::Plane(4, 4, 3, 2);
    const auto& v = m->vertices();
    const auto& n = m->normals();
    const auto t = m->triangles();
    // With no triangles the loop would check nothing and the test would pass.
    ASSERT_FALSE(t.empty());
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // A triangle with two corners in one place has a zero cross product, and its dot product
        // of 0 would fail the strict comparison below.
        if (face.sqrMagnitude() < 1e-12f) continue; // the sphere's poles
        // The sum is enough, since only the sign of the dot product is used.
        const Vector3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        EXPECT_GT(Vector3::Dot(face, avg), 0.0f) << shape << " triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeWinding, ::testing::Values("box", "cylinder", "sphere", "plane"));

TEST(Mesh, BoundsFollowTheVertices) {
    Mesh m;
    m.SetVertices({{-1, 0, 2}, {3, -2, 2}, {0, 5, -4}});
    // Each axis is taken separately: the minimum joins x from the first vertex, y from the second
    // and z from the third.
    EXPECT_EQ(m.bounds().min(), Vector3(-1, -2, -4));
    EXPECT_EQ(m.bounds().max(), Vector3(3, 5, 2));
    // Read after the vertices are set, so that only the triangle change can account for the
    // increase.
    const uint32_t v = m.version();
    m.SetTriangles({0, 1, 2});
    EXPECT_GT(m.version(), v); // any change asks for an upload
}

TEST(Mesh, SubmeshesKeepTheirOwnTriangles) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    m.SetTriangles({0, 1, 2}, 0);
    // Setting the triangles of submesh 1 is enough to create it. Asking for a submesh that doesn't
    // exist, as with 5 below, gives an empty list.
    m.SetTriangles({1, 3, 2}, 1);
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.GetTriangles(1), (std::vector<uint32_t>{1, 3, 2}));
    EXPECT_TRUE(m.GetTriangles(5).empty());
    EXPECT_EQ(m.indexCount(), 6);
}

TEST(Mesh, TrianglesWithIndicesOutOfRangeAreDropped) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.SetTriangles({0, 1, 2, 0, 1, 9, 2, 1}); // a bad triangle and a stray index
    EXPECT_EQ(m.GetTriangles(0), (std::vector<uint32_t>{0, 1, 2}));
}

TEST(Mesh, AppendAsNewSubmeshesOffsetsIndices) {
    Mesh combined;
    auto box = Meshes::Box({1, 1, 1});
    combined.Append(*box, Matrix4x4::identity(), true);
    combined.Append(*box, Matrix4x4::Translate({5, 0, 0}), true);
    EXPECT_EQ(combined.subMeshCount(), 2);
    EXPECT_EQ(combined.vertexCount(), 2 * box->vertexCount());
    // The second box's indices must skip the first box's vertices: index 0 becomes 24, as a box
    // has 24 vertices.
    EXPECT_EQ(combined.GetTriangles(1)[0], box->GetTriangles(0)[0] + box->vertexCount());
    EXPECT_FLOAT_EQ(combined.bounds().max().x, 5.5f);
    EXPECT_EQ(combined.uv().size(), combined.vertices().size());
}

TEST(Bounds, TransformedBoxContainsTheTurnedCorners) {
    // The second argument is the full size, so the half extents are 1. Turned by 45 degrees about
    // y, the half width grows to cos 45 + sin 45, which is the square root of 2.
    Bounds b({0, 0, 0}, {2, 2, 2});
    const Bounds t = b.Transformed(Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 45, 0), Vector3::one()));
    EXPECT_NEAR(t.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(t.center.x, 10.0f, 1e-5f);
}

// The index version moves only when the index buffer (or the vertex count) must be rebuilt, so a
// backend rewrites the vertices of a mesh that only moved them in place.
TEST(Mesh, OnlyChangesOfTheIndexListsOrVertexCountMoveTheIndexVersion) {
    // One mesh goes through all the steps in order, so each change acts on what the earlier ones
    // left; both versions are read again before every step.
    auto m = Meshes::Box({1, 1, 1});
    struct Step {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture anything.
        void (*change)(Mesh&);
        bool indices;
    };
    const Step steps[] = {
        {"same number of vertices",
         [](Mesh& x) {
             std::vector<Vector3> v = x.vertices();
             v[0].y += 1;
             x.SetVertices(v);
         },
         false},
        {"normals", [](Mesh& x) { x.RecalculateNormals(); }, false},
        {"colours", [](Mesh& x) { x.SetColors(std::vector<Color>(x.vertices().size(), Color::red())); },
         false},
        {"more vertices",
         [](Mesh& x) {
             std::vector<Vector3> v = x.vertices();
             v.push_back({});
             x.SetVertices(v);
         },
         true},
        {"triangles", [](Mesh& x) { x.SetTriangles(x.GetTriangles(0), 0); }, true},
        {"submesh count", [](Mesh& x) { x.SetSubMeshCount(2); }, true},
    };
    for (const Step& s : steps) {
        const uint32_t v = m->version(), i = m->indexVersion();
        s.change(*m);
        EXPECT_NE(m->version(), v) << s.what;
        // Setting the same triangles again must still move the index version: the call counts as a
        // change, whatever the list holds.
        EXPECT_EQ(m->indexVersion() != i, s.indices) << s.what;
    }
}
