// Which overlapping objects the narrow phase tests every step: only pairs with a dynamic body in them.
// Scenery on scenery (the farm's buildings standing in the terrain's heightfield) and kinematic bodies
// passing through scenery have nothing to solve and must cost nothing.
#include "PhysicsFixture.h"

#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/Physics.h"

#include <string>

using namespace engine;

namespace {
enum class Kind { Scenery, Heightfield, Kinematic, Dynamic, Trigger };

Collider* Make(Kind kind, Vector3 at) {
    GameObject* o = GameObject::Create("thing");
    o->SetPosition(at);
    if (kind == Kind::Heightfield) {
        // 10 x 10 m of flat ground 0.5 m above its object, centred on the point.
        o->SetPosition(at - Vector3(5, 0.5f, 5));
        auto* h = o->AddComponent<HeightfieldCollider>();
        h->SetHeights(3, 3, std::vector<float>(9, 0.5f), {10, 1, 10});
        return h;
    }
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    if (kind == Kind::Trigger) box->SetIsTrigger(true);
    if (kind == Kind::Kinematic || kind == Kind::Dynamic) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetIsKinematic(kind == Kind::Kinematic);
    }
    return box;
}
} // namespace

using SceneryPairTest = PhysicsFixture;

TEST_F(SceneryPairTest, OnlyPairsWithADynamicBodyReachTheNarrowPhase) {
    struct Case {
        const char* what;
        Kind a, b;
        int pairs;
    };
    const std::vector<Case> cases = {
        {"scenery in scenery", Kind::Scenery, Kind::Scenery, 0},
        {"scenery standing in the heightfield", Kind::Scenery, Kind::Heightfield, 0},
        {"kinematic body through scenery", Kind::Kinematic, Kind::Scenery, 0},
        {"kinematic body on the heightfield", Kind::Kinematic, Kind::Heightfield, 0},
        {"two kinematic bodies", Kind::Kinematic, Kind::Kinematic, 0},
        {"trigger on scenery (triggers ask by query)", Kind::Trigger, Kind::Scenery, 0},
        {"dynamic body in scenery", Kind::Dynamic, Kind::Scenery, 1},
        {"dynamic body on the heightfield", Kind::Dynamic, Kind::Heightfield, 1},
        {"dynamic body against a kinematic one", Kind::Dynamic, Kind::Kinematic, 1},
        {"two dynamic bodies", Kind::Dynamic, Kind::Dynamic, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world of its own per case (the newest world is the current one).
        World caseWorld;
        PhysicsWorld casePhysics(caseWorld);
        ManualDriver caseDriver(caseWorld, 0.02f);
        Collider* first = Make(c.a, {0, 0, 0});
        Collider* second = Make(c.b, {0.5f, 0.2f, 0});
        caseDriver.Step(2);
        EXPECT_EQ(casePhysics.contactPairCount(), c.pairs);
        // Queries still see both, whatever the narrow phase skips.
        std::vector<Collider*> both =
            Physics::OverlapSphere({0.25f, 0.1f, 0}, 0.2f, Physics::AllLayers, true);
        EXPECT_EQ(both, (std::vector<Collider*>{first, second}));
    }
}

// A body that changes kind takes its pairs with it: none while kinematic, back when dynamic again.
TEST_F(SceneryPairTest, ABodyTurnedKinematicAndBackDropsAndRegainsItsPairs) {
    Make(Kind::Heightfield, {0, 0, 0});
    Make(Kind::Scenery, {3, 0, 0});
    Rigidbody* rb = Make(Kind::Dynamic, {1.5f, 0.2f, 0})->attachedRigidbody();
    Steps(1);
    EXPECT_EQ(physics->contactPairCount(), 2);
    rb->SetIsKinematic(true);
    Steps(1);
    EXPECT_EQ(physics->contactPairCount(), 0);
    rb->SetIsKinematic(false);
    Steps(1);
    EXPECT_EQ(physics->contactPairCount(), 2);
}
