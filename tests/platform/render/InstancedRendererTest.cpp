// Instanced renderers as a field of crops uses them: compact records, uploads of the changed slots
// only, and bounds that always hold every instance.
#include "RenderFixture.h"

#include "platform/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A chunk of n crops in a row in front of the camera, drawn once so its buffer exists.
struct InstancedFixture : RenderFixture {
    InstancedRenderer* chunk = nullptr;

    void Plant(int n) {
        chunk = GameObject::Create("CropChunk")->AddComponent<InstancedRenderer>();
        chunk->mesh = Meshes::CrossQuads(0.4f, 0.8f);
        chunk->material = Material::Create("Custom/InstancedCrop");
        for (int i = 0; i < n; ++i)
            chunk->Add(At(i), Quaternion::Euler(0, i * 10.0f, 0), {1, 1, 1});
        Step();
    }
    static Vector3 At(int i) { return {(i % 20) * 0.5f - 5.0f, 0, 10.0f + (i / 20) * 0.5f}; }

    uint64_t BytesSent() const { return stats().instanceBytesUploaded; }
    const std::vector<InstanceUploadRecord>& Writes() const { return rs->backend().lastInstanceUploads(); }
};

} // namespace

TEST(InstanceRecord, IsCompactAndRebuildsTheTransform) {
    EXPECT_EQ(sizeof(InstanceRecord), 32u);
    struct Case {
        const char* what;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    const Case cases[] = {
        {"identity", {0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
        {"turned and placed", {12.5f, -3, 400.25f}, Quaternion::Euler(0, 137, 0), {1, 1, 1}},
        {"tilted, stage scale", {-256, 7, -256}, Quaternion::Euler(8, 290, -5), {0.6f, 1.4f, 0.6f}},
        {"not grown (zero scale)", {1, 2, 3}, Quaternion::Euler(0, 45, 0), {0, 0, 0}},
        {"upside down", {0, 1, 0}, Quaternion::Euler(180, 0, 0), {2, 2, 2}},
    };
    const Vector3 probe{0.3f, 0.8f, -0.2f};
    for (const Case& c : cases) {
        const Matrix4x4 want = Matrix4x4::TRS(c.position, c.rotation, c.scale);
        const InstanceRecord compact = InstanceRecord::From(c.position, c.rotation, c.scale);
        // 16-bit rotations: well under a millimetre at a plant's size.
        ExpectNear(compact.GetMatrix().MultiplyPoint3x4(probe), want.MultiplyPoint3x4(probe), 2e-4f, c.what);
        // A matrix is taken apart into the same three.
        const InstanceRecord fromMatrix = InstanceRecord::From(want);
        ExpectNear(fromMatrix.GetMatrix().MultiplyPoint3x4(probe), want.MultiplyPoint3x4(probe), 2e-4f,
                   std::string(c.what) + " (from a matrix)");
    }
    // Garbage rotations draw unturned rather than as garbage (nor as undefined conversions).
    for (Quaternion bad : {Quaternion(NAN, 0, 0, 1), Quaternion(INFINITY, 0, 0, 1), Quaternion(0, 0, 0, 0)}) {
        const InstanceRecord r = InstanceRecord::From({1, 2, 3}, bad, {1, 1, 1});
        ExpectNear(r.GetMatrix().MultiplyPoint3x4(probe), probe + Vector3{1, 2, 3}, 1e-5f, "bad rotation");
    }
    // A mirrored matrix keeps its mirror.
    const Matrix4x4 mirrored = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 30, 0), {-1, 1, 1});
    ExpectNear(InstanceRecord::From(mirrored).GetMatrix().MultiplyPoint3x4(probe),
               mirrored.MultiplyPoint3x4(probe), 2e-4f, "mirrored");
}

TEST_F(InstancedFixture, FirstDrawSendsEveryRecordIntoARoomierBuffer) {
    Plant(100);
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_TRUE(Writes()[0].grown);
    EXPECT_EQ(Writes()[0].count, 100);
    EXPECT_GE(Writes()[0].capacity, 100);
    EXPECT_EQ(BytesSent(), 100u * 32u);
    Step(); // nothing changed: nothing sent
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(BytesSent(), 0u);
}

TEST_F(InstancedFixture, ASetSendsOneRecord) {
    Plant(200);
    chunk->Set(57, At(57), Quaternion::identity(), {1, 1.5f, 1});
    Step();
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0].first, 57);
    EXPECT_EQ(Writes()[0].count, 1);
    EXPECT_FALSE(Writes()[0].grown);
    EXPECT_EQ(BytesSent(), 32u);
    EXPECT_EQ(stats().instances, 200); // still drawn whole
}

// Which runs of slots a frame's changes send. Each case: the sets made between two frames and the
// runs expected (in slot order).
TEST_F(InstancedFixture, ChangesSendTheirRunsOnly) {
    struct Run {
        int first, count;
    };
    struct Case {
        const char* what;
        std::vector<int> sets;
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {"neighbours make one run", {10, 11, 12, 13}, {{10, 4}}},
        {"set twice: sent once", {40, 40, 40}, {{40, 1}}},
        {"far apart: two runs", {3, 150}, {{3, 1}, {150, 1}}},
        {"out of order, touching", {22, 20, 21}, {{20, 3}}},
        // More runs than are kept apart: the closest join, every changed slot is still sent.
        {"twenty scattered",
         {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180, 190},
         {}},
    };
    for (const Case& c : cases) {
        Plant(200);
        for (int i : c.sets)
            chunk->Set(i, At(i), Quaternion::identity(), {1, 2, 1});
        Step();
        if (!c.runs.empty()) {
            ASSERT_EQ(Writes().size(), c.runs.size()) << c.what;
            for (size_t k = 0; k < c.runs.size(); ++k) {
                EXPECT_EQ(Writes()[k].first, c.runs[k].first) << c.what;
                EXPECT_EQ(Writes()[k].count, c.runs[k].count) << c.what;
            }
        } else {
            EXPECT_LE(Writes().size(), size_t(InstancedRenderer::kMaxRanges)) << c.what;
            for (int i : c.sets) {
                bool sent = false;
                for (const InstanceUploadRecord& w : Writes())
                    sent = sent || (i >= w.first && i < w.first + w.count);
                EXPECT_TRUE(sent) << c.what << ": slot " << i;
            }
            EXPECT_LT(BytesSent(), 200u * 32u) << c.what;
        }
        DestroyImmediate(chunk->gameObject());
        Step();
    }
}

TEST_F(InstancedFixture, RemovalKeepsTheRightInstancesAndSendsTheMovedOne) {
    Plant(6);
    std::vector<Vector3> want;
    for (int i = 0; i < 6; ++i)
        want.push_back(At(i));
    chunk->RemoveAtSwapBack(1); // the last takes slot 1
    want[1] = want.back();
    want.pop_back();
    chunk->RemoveAtSwapBack(4); // now the last itself: nothing moves
    want.pop_back();
    ASSERT_EQ(chunk->count(), 4);
    for (int i = 0; i < 4; ++i)
        ExpectNear(chunk->records()[i].position, want[i], 0, "slot " + std::to_string(i));
    Step();
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0].first, 1);
    EXPECT_EQ(Writes()[0].count, 1);
    EXPECT_EQ(stats().instances, 4);
    chunk->RemoveAtSwapBack(9); // out of range: ignored
    EXPECT_EQ(chunk->count(), 4);
}

TEST_F(InstancedFixture, GrowingPastTheBufferMakesItAnewGeometrically) {
    Plant(10);
    const int capacity = Writes()[0].capacity;
    int grows = 0;
    for (int i = 10; i < 2000; ++i) {
        chunk->Add(At(i % 400), Quaternion::identity(), {1, 1, 1});
        Step();
        for (const InstanceUploadRecord& w : Writes()) {
            if (w.grown) {
                ++grows;
                EXPECT_EQ(w.count, chunk->count()); // a new buffer is filled whole
            } else {
                EXPECT_EQ(w.count, 1); // else only the added record
            }
        }
    }
    EXPECT_GE(capacity, 10);
    EXPECT_GE(grows, 1);
    EXPECT_LE(grows, 6); // 64 -> 128 -> ... -> 2048
}

// A backend that has not drawn the chunk for a while (culled, or a second render system) still ends
// up with every change: more than the last frame's, never less.
TEST_F(InstancedFixture, ABackendThatFellBehindSendsEveryChangeSinceItsVersion) {
    Plant(300);
    camera->gameObject()->SetRotation(Quaternion::Euler(0, 180, 0)); // the chunk is out of view
    const std::vector<int> sets = {5, 120, 121, 299, 7, 200, 60, 61, 62, 250, 5, 180};
    for (int i : sets) {
        chunk->Set(i, At(i), Quaternion::identity(), {1, 3, 1});
        Step(); // each frame seals a generation, more than are kept apart
        EXPECT_TRUE(Writes().empty());
    }
    camera->gameObject()->SetRotation(Quaternion::identity());
    Step();
    EXPECT_LT(BytesSent(), 300u * 32u);
    for (int i : sets) {
        bool sent = false;
        for (const InstanceUploadRecord& w : Writes())
            sent = sent || (i >= w.first && i < w.first + w.count);
        EXPECT_TRUE(sent) << "slot " << i;
    }
}

TEST_F(InstancedFixture, SetAllAndClearSendEverything) {
    Plant(50);
    std::vector<Matrix4x4> m;
    for (int i = 0; i < 30; ++i)
        m.push_back(Matrix4x4::Translate(At(i)));
    chunk->SetAll(std::move(m));
    Step();
    ASSERT_EQ(Writes().size(), 1u);
    EXPECT_EQ(Writes()[0].first, 0);
    EXPECT_EQ(Writes()[0].count, 30);
    chunk->Clear();
    Step();
    EXPECT_EQ(stats().instances, 0); // an empty chunk is not drawn
}

// Bounds hold every instance's mesh after any mix of adds, sets and removals, and shrink again
// after removals once asked.
TEST_F(InstancedFixture, BoundsHoldEveryInstance) {
    Plant(0);
    auto holdsAll = [&](const char* when) {
        const Bounds b = chunk->worldBounds();
        const Bounds local = chunk->mesh->bounds();
        for (int i = 0; i < chunk->count(); ++i) {
            const Bounds m = local.Transformed(chunk->GetMatrix(i));
            for (Vector3 p : {m.min(), m.max()}) {
                const Vector3 lo = b.min() - Vector3{1e-4f, 1e-4f, 1e-4f},
                              hi = b.max() + Vector3{1e-4f, 1e-4f, 1e-4f};
                EXPECT_TRUE(p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y &&
                            p.z <= hi.z)
                    << when << ": instance " << i;
            }
        }
    };
    for (int i = 0; i < 40; ++i)
        chunk->Add(At(i), Quaternion::Euler(0, i * 33.0f, 0), {1, 1, 1});
    holdsAll("after adds");
    chunk->Set(3, {30, 4, 60}, Quaternion::Euler(20, 0, 0), {2, 3, 2}); // far out and tall
    holdsAll("after a set far out");
    EXPECT_GE(chunk->worldBounds().max().z, 60.0f);
    chunk->Add({-40, 0, 12}, Quaternion::identity(), {1, 1, 1});
    holdsAll("after an add after a query");
    // Remove the far ones: the box may stay loose until asked, then fits the rest.
    chunk->RemoveAtSwapBack(chunk->count() - 1);
    chunk->RemoveAtSwapBack(3);
    holdsAll("after removals");
    EXPECT_LT(chunk->worldBounds().max().z, 30.0f);
    EXPECT_GT(chunk->worldBounds().min().x, -10.0f);
    // A new mesh is taken into account.
    chunk->mesh = Meshes::CrossQuads(0.4f, 5.0f);
    holdsAll("after a taller mesh");
    EXPECT_GE(chunk->worldBounds().max().y, 4.9f);
}

TEST_F(InstancedFixture, BoundsCullTheChunkWhereItsInstancesAre) {
    Plant(20);
    EXPECT_EQ(stats().drawCalls, 1);
    // Every instance moved behind the camera, and one harvested: the box fits the rest again and the
    // chunk is culled.
    for (int i = 0; i < 20; ++i)
        chunk->Set(i, {At(i).x, 0, -At(i).z}, Quaternion::identity(), {1, 1, 1});
    chunk->RemoveAtSwapBack(19);
    Step();
    EXPECT_EQ(stats().drawCalls, 0);
}
