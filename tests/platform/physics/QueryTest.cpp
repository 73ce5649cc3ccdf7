// Layers, ray casts, overlap queries and the heightfield.
#include "PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

#include <cmath>

using namespace engine;

// Lookup by name is exact and case-sensitive: "terrain" is layer 8 while "Terrain" gives -1, the
// same answer as for an empty or unknown name. Callers must check for -1 before shifting by the
// result.
TEST(Layers, NamesAndMasks) {
    struct Case {
        const char* name;
        int layer;
    } cases[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"terrain", 8}, {"vehicle", 9}, {"Terrain", -1},
                 {"", -1},       {"nope", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(Layers::LayerToName(8), "terrain");
    // Layer 40 lies beyond the 32 bits of a layer mask, so it has no name and reads as an empty
    // string.
    EXPECT_EQ(Layers::LayerToName(40), "");
    // An unknown name adds no bit and does not spoil the rest: bit 8 for "terrain" and bit 0 for
    // "Default" give 256 + 1 = 257.
    EXPECT_EQ(Layers::GetMask({"terrain", "Default", "unknown"}), (1u << 8) | 1u);
    EXPECT_EQ(Physics::DefaultRaycastLayers & (1u << Layers::IgnoreRaycast), 0u);
}

// Each pair is written in one order and read in the other, so a matrix that stored only one half
// would fail here.
TEST(Layers, CollisionMatrixIsSymmetricAndResets) {
    Layers::IgnoreLayerCollision(3, 9);
    EXPECT_TRUE(Layers::GetIgnoreLayerCollision(9, 3));
    EXPECT_EQ(Layers::CollisionMask(3) & (1u << 9), 0u);
    Layers::IgnoreLayerCollision(9, 3, false);
    EXPECT_FALSE(Layers::GetIgnoreLayerCollision(3, 9));
    // The pair was cleared just above, so it is ignored once more to give the reset something to
    // undo.
    Layers::IgnoreLayerCollision(3, 9);
    Layers::ResetCollisionMatrix();
    EXPECT_FALSE(Layers::GetIgnoreLayerCollision(3, 9));
}

namespace {
// 5 x 4 samples over 8 m x 6 m, every sample at its own height.
HeightfieldCollider* MakeTerrain(Vector3 corner) {
    GameObject* t = GameObject::Create("terrain");
    t->SetLayer(Layers::NameToLayer("terrain"));
    t->SetPosition(corner);
    auto* h = t->AddComponent<HeightfieldCollider>();
    std::vector<float> heights;
    // Rows run along x, with z as the outer loop, so sample (x, z) sits at index z * 5 + x. The
    // remainder term bends the cells: the corners of the first are 0, 0.3, 0.7 and 0.8, which lie
    // in no single plane, so the choice of diagonal affects the height inside the cell.
    for (int z = 0; z < 4; ++z)
        for (int x = 0; x < 5; ++x)
            heights.push_back(0.3f * static_cast<float>(x) + 0.7f * static_cast<float>(z * z) -
                              0.2f * static_cast<float>((x * z) % 3));
    // Five samples over 8 m and four over 6 m leave 4 and 3 cells, each 2 m wide. Tests that pick
    // points by hand rely on this spacing.
    h->SetHeights(5, 4, heights, {8, 0, 6});
    return h;
}
} // namespace

struct QueryTest : PhysicsFixture {};

TEST_F(QueryTest, HeightfieldMatchesItsSamplesAndTriangles) {
    // The corner is away from the origin on all three axes, so a mix-up of world and local
    // coordinates shows: rays are cast in world space, while HeightAt takes x and z relative to
    // the corner.
    Vector3 corner{10, -2, 20};
    HeightfieldCollider* h = MakeTerrain(corner);
    // Sample points, cell centres on both sides of the diagonal, and the far corner.
    struct P {
        // Metres from the field's corner. The 0.01 and 7.99 values stay just inside the border,
        // and (1.5, 0.5) and (0.5, 1.5) mirror each other across the x = z diagonal of the first
        // cell.
        float x, z;
    } points[] = {{0.01f, 0.01f}, {2, 0.01f},   {7.99f, 5.99f}, {4, 2},
                  {1.5f, 0.5f},   {0.5f, 1.5f}, {3.3f, 4.1f}};
    for (P p : points) {
        RaycastHit hit;
        Vector3 origin = corner + Vector3(p.x, 50, p.z);
        ASSERT_TRUE(Physics::Raycast(origin, Vector3::down(), 100, hit)) << p.x << "," << p.z;
        EXPECT_NEAR(hit.point.y, corner.y + h->HeightAt(p.x, p.z), 2e-3f) << p.x << "," << p.z;
        EXPECT_EQ(hit.collider, h);
        EXPECT_GT(hit.normal.y, 0.0f);
    }
    // The sample (x = 2, z = 3) is heights[3 * 5 + 2].
    EXPECT_NEAR(h->HeightAt(4, 6), h->heights()[17], 1e-5f);
    // Outside the field there is nothing.
    EXPECT_FALSE(Physics::Raycast(corner + Vector3(-1, 50, 3), Vector3::down(), 100));
}

// Three things are stacked under the ray from y = 30: the crate's top at 21, the trigger's top at
// 11.5 and the terrain at about 2. The nearest one that passes both the mask and the trigger flag
// must win.
TEST_F(QueryTest, TerrainRayIgnoresOtherLayersAndTriggers) {
    HeightfieldCollider* terrain = MakeTerrain({0, 0, 0});
    Rigidbody* crate = Box({4, 20, 3}, {2, 2, 2});
    crate->SetIsKinematic(true);
    GameObject* gate = GameObject::Create("gate");
    gate->SetPosition({4, 10, 3});
    // The trigger shares the terrain's layer, so the mask cannot tell them apart and only the
    // trigger flag decides between the first two cases.
    gate->SetLayer(Layers::NameToLayer("terrain"));
    auto* trigger = gate->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({3, 3, 3});

    struct Case {
        const char* what;
        uint32_t mask;
        bool triggers;
        Collider* expected;
    } cases[] = {
        {"terrain only", Layers::GetMask({"terrain"}), false, terrain},
        {"terrain with triggers", Layers::GetMask({"terrain"}), true, trigger},
        {"default layers", Physics::DefaultRaycastLayers, false, crate->GetComponent<Collider>()},
        {"no layers", 0u, true, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh hit for each case: the one with no layers expects the collider to be still null
        // after a miss.
        RaycastHit hit;
        bool found = Physics::Raycast({4, 30, 3}, Vector3::down(), 100, hit, c.mask, c.triggers);
        EXPECT_EQ(found, c.expected != nullptr) << c.what;
        EXPECT_EQ(hit.collider, c.expected) << c.what;
    }
    // Too short to reach: no hit.
    EXPECT_FALSE(Physics::Raycast({4, 30, 3}, Vector3::down(), 5, Layers::GetMask({"terrain"})));
}

TEST_F(QueryTest, RayReportsPointNormalDistanceAndBody) {
    Rigidbody* rb = Box({0, 0, 5}, {2, 2, 2});
    rb->SetUseGravity(false);
    RaycastHit hit;
    // The box spans z = 4 to 6. With a direction of length 2, a distance counted in multiples of
    // that vector would be 2; the expected 4 shows that it is in metres.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, hit)); // direction need not be unit length
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.transform(), rb->transform());
    // A zero vector gives no direction to cast along, so the answer is a plain miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), 100));
}

TEST_F(QueryTest, OverlapSphereComesInCreationOrder) {
    // Created far to near, so any distance or broadphase order would differ from creation order.
    std::vector<Collider*> made;
    for (int i = 0; i < 6; ++i) {
        GameObject* o = GameObject::Create("c");
        o->SetPosition({static_cast<float>(5 - i) * 0.3f, 0, 0});
        // Boxes and spheres alternate, so results grouped by shape type would also break the
        // expected order. The casts give both branches of the conditional one common type.
        Collider* c = (i % 2) ? static_cast<Collider*>(o->AddComponent<SphereCollider>())
                              : static_cast<Collider*>(o->AddComponent<BoxCollider>());
        made.push_back(c);
    }
    // One collider becomes a trigger and another moves to layer 9, so the queries below can drop
    // each for its own reason: by default only the trigger is left out, and the mask without bit 9
    // removes the other as well.
    made[3]->SetIsTrigger(true);
    made[4]->gameObject()->SetLayer(9);

    EXPECT_EQ(Physics::OverlapSphere({0.75f, 0, 0}, 3),
              (std::vector<Collider*>{made[0], made[1], made[2], made[4], made[5]}));
    EXPECT_EQ(Physics::OverlapSphere({0.75f, 0, 0}, 3, Physics::AllLayers, true), made);
    EXPECT_EQ(Physics::OverlapSphere({0.75f, 0, 0}, 3, ~(1u << 9)),
              (std::vector<Collider*>{made[0], made[1], made[2], made[5]}));
    // Only what the sphere reaches: it ends at x = -0.4, the nearest sphere spans -0.5 ... 0.5 and the
    // next one starts at -0.2.
    EXPECT_EQ(Physics::OverlapSphere({-1.0f, 0, 0}, 0.6f), (std::vector<Collider*>{made[5]}));

    // Destroyed at once, since no frame runs before the next query. The remaining colliders must
    // keep their relative order.
    DestroyImmediate(made[1]->gameObject());
    EXPECT_EQ(Physics::OverlapSphere({0.75f, 0, 0}, 3),
              (std::vector<Collider*>{made[0], made[2], made[4], made[5]}));
}

TEST_F(QueryTest, ShapesHaveTheirSize) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. Each one sets up
        // the object it is given and returns the collider the ray must report.
        Collider* (*make)(GameObject*);
        float expectedTop; // where a ray from above lands, object at the origin
    } cases[] = {
        {"box",
         [](GameObject* o) -> Collider* {
             auto* b = o->AddComponent<BoxCollider>();
             b->SetSize({1, 3, 1});
             return b;
         },
         1.5f},
        {"box off centre",
         [](GameObject* o) -> Collider* {
             auto* b = o->AddComponent<BoxCollider>();
             b->SetCenter({0, 1, 0});
             return b;
         },
         1.5f},
        {"sphere",
         [](GameObject* o) -> Collider* {
             auto* s = o->AddComponent<SphereCollider>();
             s->SetRadius(0.8f);
             return s;
         },
         0.8f},
        {"capsule",
         [](GameObject* o) -> Collider* {
             auto* c = o->AddComponent<CapsuleCollider>();
             // The height includes the round caps: 3 m puts the top at 1.5, not at 1.5 plus the
             // radius.
             c->SetHeight(3);
             c->SetRadius(0.25f);
             return c;
         },
         1.5f},
        {"lying capsule",
         [](GameObject* o) -> Collider* {
             auto* c = o->AddComponent<CapsuleCollider>();
             c->SetHeight(3);
             c->SetRadius(0.25f);
             // Direction 2 lays the capsule along z, so only its radius of 0.25 rises above the
             // origin.
             c->SetDirection(2);
             return c;
         },
         0.25f},
        {"scaled sphere",
         [](GameObject* o) -> Collider* {
             // The sphere keeps its default radius of 0.5, and the object's scale of 2 brings the
             // top to 1.0.
             o->SetLocalScale({2, 2, 2});
             return o->AddComponent<SphereCollider>();
         },
         1.0f},
        {"convex mesh",
         [](GameObject* o) -> Collider* {
             auto* m = o->AddComponent<MeshCollider>();
             m->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 2, 0}},
                        {0, 1, 2, 0, 1, 3, 1, 2, 3, 2, 0, 3});
             m->SetConvex(true);
             return m;
         },
         2.0f},
        {"triangle mesh",
         [](GameObject* o) -> Collider* {
             auto* m = o->AddComponent<MeshCollider>();
             m->SetMesh({{-1, 0.5f, -1}, {1, 0.5f, -1}, {1, 0.5f, 1}, {-1, 0.5f, 1}}, {0, 1, 2, 0, 2, 3});
             return m;
         },
         0.5f},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create(c.what);
        Collider* col = c.make(o);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), 20, hit)) << c.what;
        EXPECT_EQ(hit.collider, col) << c.what;
        EXPECT_NEAR(hit.point.y, c.expectedTop, 0.02f) << c.what;
        // Each shape stands at the origin, so it must be gone before the next one is made or the
        // ray could land on the wrong collider.
        DestroyImmediate(o);
    }
}

TEST_F(QueryTest, RayStartingInsideAShapeSkipsIt) {
    struct Case {
        const char* what;
        Collider* (*make)(GameObject*);
    } cases[] = {
        {"box", [](GameObject* o) -> Collider* { return o->AddComponent<BoxCollider>(); }},
        {"sphere", [](GameObject* o) -> Collider* { return o->AddComponent<SphereCollider>(); }},
        {"capsule", [](GameObject* o) -> Collider* { return o->AddComponent<CapsuleCollider>(); }},
    };
    GameObject* floor = GameObject::Create("floor");
    // The floor is a unit box, so its top is at y = -2.5, well below the shapes around the origin.
    floor->SetPosition({0, -3, 0});
    Collider* floorCollider = floor->AddComponent<BoxCollider>();
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create(c.what);
        c.make(o);
        // A walking character's ground ray starts inside its own body.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0.1f, 0}, Vector3::down(), 10, hit)) << c.what;
        EXPECT_EQ(hit.collider, floorCollider) << c.what;
        // This ray runs from -0.3 to -0.42 and ends before the box's and sphere's underside at
        // -0.5. It must not report the shape it lies within, and the floor is out of reach.
        EXPECT_FALSE(Physics::Raycast({0, -0.3f, 0}, Vector3::down(), 0.12f)) << c.what;
        DestroyImmediate(o);
    }
}

// Colliders under one body form one Bullet object; the query still names the very child it touches.
TEST_F(QueryTest, OverlapSphereNamesTheChildOfABodyItTouches) {
    GameObject* cart = GameObject::Create("cart");
    auto* front = cart->AddComponent<BoxCollider>();
    front->SetCenter({0, 0, 2});
    GameObject* rearObject = GameObject::Create("rear");
    rearObject->SetParent(cart, false);
    rearObject->SetLocalPosition({0, 0, -2});
    // The child has a layer of its own, different from the cart's, so a mask can separate two
    // colliders that share one body.
    rearObject->SetLayer(9);
    auto* rear = rearObject->AddComponent<SphereCollider>();
    auto* rb = cart->AddComponent<Rigidbody>();
    // Without gravity the step below leaves the cart at the origin, where the box spans z = 1.5 to
    // 2.5 and the sphere -2.5 to -1.5.
    rb->SetUseGravity(false);
    Steps(1);

    EXPECT_EQ(Physics::OverlapSphere({0, 0, 2.8f}, 0.5f), (std::vector<Collider*>{front}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, -2.8f}, 0.5f), (std::vector<Collider*>{rear}));
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3), (std::vector<Collider*>{front, rear}));
    // The mask is tested against the child's layer, not the body's: the rear sphere drops out
    // while the front box stays.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3, ~(1u << 9)), (std::vector<Collider*>{front}));
    // Between the two, inside the body's bounds but touching neither.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.5f).empty());
}

TEST_F(QueryTest, OverlapSphereIntoABufferKeepsTheFirstInCreationOrder) {
    std::vector<Collider*> made;
    for (int i = 0; i < 5; ++i) {
        GameObject* o = GameObject::Create("c");
        o->SetPosition({static_cast<float>(4 - i) * 0.2f, 0, 0});
        made.push_back(o->AddComponent<SphereCollider>());
    }
    // The middle collider gets its own layer so that a mask can open a gap in the creation order.
    made[2]->gameObject()->SetLayer(9);
    struct Case {
        const char* what;
        int capacity;
        uint32_t mask;
        // Masking comes before the cut: with room for three and made[2] masked out, the third
        // place goes to made[3] instead of being lost.
        std::vector<Collider*> expected;
    };
    const std::vector<Case> cases = {
        {"room for all", 8, Physics::AllLayers, made},
        {"exactly full", 5, Physics::AllLayers, made},
        {"cut short", 2, Physics::AllLayers, {made[0], made[1]}},
        {"masked, then cut", 3, ~(1u << 9), {made[0], made[1], made[3]}},
        {"no room", 0, Physics::AllLayers, {}},
        {"negative room", -1, Physics::AllLayers, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The buffer has eight empty slots whatever capacity is passed, so a write beyond the
        // allowed room lands in memory the test owns and shows up as a non-null entry.
        Collider* buffer[8] = {};
        const int n = Physics::OverlapSphereNonAlloc({0.4f, 0, 0}, 2, buffer, c.capacity, c.mask);
        EXPECT_EQ(std::vector<Collider*>(buffer, buffer + std::max(n, 0)), c.expected);
        for (int i = n; i < 8; ++i)
            EXPECT_EQ(buffer[i], nullptr) << "written past the count at " << i;
    }
}
