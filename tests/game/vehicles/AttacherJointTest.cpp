// The rear hitch of a trailer or implement: when it offers a trailer in reach, what coupling does to the
// joint and to the driving vehicle's chain, and how a chain collected while standing alone is handed on.
// Real physics, no gravity: an implement (body, front hitch point, rear hitch) with trailers behind it,
// a vehicle whose chain lists the implement, and a recording HUD on "Canvas".
#include "FakeHud.h"

#include "game/vehicles/AttacherJoint.h"
#include "game/vehicles/HitchJoints.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/TractorController.h"
#include "platform/core/Driver.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// An implement or trailer as the vehicles see it. Support legs toggle the attached state, as the
// real controller's do.
class TestImplement : public HitchedImplement {
public:
    int moveSupportCalls = 0;
    int attachedJointChanges = 0;
    bool CheckForHeight(bool, Transform*) override { return true; }
    void MoveSupport() override {
        ++moveSupportCalls;
        SetIsAttached(!IsAttached());
    }
    void StartWork() override {}
    void StopWork() override {}
    int ChangeSeed() override { return 0; }
    void FillUnitChanged() override {}
    void IsAttachedChanged() override {}
    void IsAttachedJointChanged() override { ++attachedJointChanges; }
};

// One towed object: body at the root, front hitch point 1.5 m ahead of its centre two levels below it
// (its grandparent is the body; the drawbar node between sits at the body's origin, as the trailers'
// templates have it), and optionally a rear hitch 1.5 m behind the centre.
struct Towed {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    TestImplement* ic = nullptr;
    GameObject* hitch = nullptr;
    GameObject* rear = nullptr;
    AttacherJoint* aj = nullptr;
    ConfigurableJoint* joint() const { return root->GetComponent<ConfigurableJoint>(); }
};

struct AttacherJointTest : ::testing::Test {
    std::unique_ptr<World> world = std::make_unique<World>();
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);
    ManualDriver driver{*world, 1.0f / 60.0f};
    FakeHud* hud = nullptr;
    TractorController* driven = nullptr;
    Towed implement;

    void SetUp() override {
        hud = GameObject::Create("Canvas")->AddComponent<FakeHud>();
        driven = Vehicle("tractor");
        hud->active = driven;
        // The implement hangs on the driven vehicle: in its chain and reporting attached.
        implement = Make("implement", {0, 1, 0}, true);
        HitchTo(implement, driven);
        driver.Step(); // start-up of everything built so far
    }

    TractorController* Vehicle(const char* name) {
        GameObject* o = GameObject::Create(name);
        o->SetTag("tractor");
        o->SetPosition({0, 1, 30});
        return o->AddComponent<TractorController>();
    }

    static GameObject* Child(GameObject* parent, const char* name, Vector3 local) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(parent, false);
        o->SetLocalPosition(local);
        return o;
    }

    // Built inactive and then woken, as a template is; starts with the next frame.
    Towed Make(const std::string& name, Vector3 position, bool rearHitch, const char* hitchTag = "trailer",
               bool wake = true) {
        Towed t;
        t.root = GameObject::Create(name);
        t.root->SetActive(false);
        t.root->SetPosition(position);
        t.root->AddComponent<BoxCollider>()->SetSize({1, 1, 2});
        t.body = t.root->AddComponent<Rigidbody>();
        t.body->SetMass(500.0f);
        t.body->SetUseGravity(false);
        t.ic = t.root->AddComponent<TestImplement>();
        t.hitch = Child(Child(t.root, "drawbar", {0, 0, 0}), "hitch", {0, 0, 1.5f});
        t.hitch->SetTag(hitchTag);
        t.hitch->AddComponent<SphereCollider>()->SetRadius(0.1f);
        t.ic->inputAttacherJoint.Reset(t.hitch);
        if (rearHitch) {
            t.rear = Child(t.root, "rearHitch", {0, 0, -1.5f});
            t.rear->SetTag("trailer");
            t.aj = t.root->AddComponent<AttacherJoint>();
            t.aj->attacherJoint.Reset(t.rear);
            t.aj->inputAttacherJoint.Reset(t.hitch);
        }
        if (wake) t.root->SetActive(true);
        return t;
    }
    // A trailer whose front hitch point stands `gap` behind the implement's rear hitch.
    Towed Behind(const Towed& front, const std::string& name, float x = 0.0f, bool rearHitch = false,
                 const char* hitchTag = "trailer") {
        Vector3 p = front.rear->position() + Vector3{x, 0, -0.5f - 1.5f};
        return Make(name, p, rearHitch, hitchTag);
    }

    static void HitchTo(Towed& t, TractorController* vehicle) {
        vehicle->attachedObjects.emplace_back(t.hitch);
        t.ic->SetAttachedJoint(vehicle->gameObject());
        t.ic->SetIsAttached(true);
    }

    MethodDelegate OfferOf(AttacherJoint* aj) const { return MethodDelegate(aj, &AttacherJoint::Attach); }
    // One search round and a little more.
    void Search() { driver.Run(AttacherJoint::kSearchInterval + 0.05f); }
};

TEST_F(AttacherJointTest, OffersOnlyWhileItsObjectIsHitchedIntoTheDrivenChain) {
    Towed trailer = Behind(implement, "trailer");
    TractorController* other = Vehicle("other");
    struct Case {
        const char* name;
        bool attached;
        TractorController* chainOf; // the vehicle whose list holds the implement
        bool offered;
    };
    const Case cases[] = {
        {"standing alone", false, driven, false}, // listed, but it reports not attached
        {"hitched to a parked vehicle", true, other, false},
        {"hitched to the driven vehicle", true, driven, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hud->offer = nullptr;
        implement.aj->readyObjectToAttach.Reset();
        driven->attachedObjects.clear();
        other->attachedObjects.clear();
        c.chainOf->attachedObjects.emplace_back(implement.hitch);
        implement.ic->SetIsAttached(c.attached);
        Search();
        EXPECT_EQ(hud->offer == OfferOf(implement.aj), c.offered);
        EXPECT_EQ(implement.aj->readyObjectToAttach.get(), c.offered ? trailer.hitch : nullptr);
    }
}

TEST_F(AttacherJointTest, OfTwoTrailersInReachTheLastInQueryOrderIsOffered) {
    Towed left = Behind(implement, "left", -0.6f);
    Towed right = Behind(implement, "right", 0.6f); // created later, so later in the query
    Search();
    EXPECT_EQ(hud->offer, OfferOf(implement.aj));
    EXPECT_EQ(implement.aj->readyObjectToAttach.get(), right.hitch);
    (void)left;
}

TEST_F(AttacherJointTest, ATrailerCoupledElsewhereIsNotOffered) {
    Towed left = Behind(implement, "left", -0.6f);
    Towed right = Behind(implement, "right", 0.6f);
    right.ic->SetIsAttached(true); // already hangs on something else
    Search();
    EXPECT_EQ(implement.aj->readyObjectToAttach.get(), left.hitch)
        << "the free one, though earlier in the query";
}

TEST_F(AttacherJointTest, TriggerHitchPointsAreFoundToo) {
    Towed trailer = Behind(implement, "trailer");
    trailer.hitch->GetComponent<SphereCollider>()->SetIsTrigger(true);
    Search();
    EXPECT_EQ(implement.aj->readyObjectToAttach.get(), trailer.hitch);
}

TEST_F(AttacherJointTest, ItsOwnHitchPointsAreNeverOffered) {
    Towed trailer = Behind(implement, "trailer");
    // The rear hitch node carries the "trailer" tag; with a collider of its own (created after the
    // trailer's, so last in the query) it is in its own reach.
    implement.rear->AddComponent<SphereCollider>()->SetRadius(0.1f);
    Search();
    EXPECT_EQ(implement.aj->readyObjectToAttach.get(), trailer.hitch);

    DestroyImmediate(trailer.root);
    Search();
    EXPECT_EQ(implement.aj->readyObjectToAttach.get(), nullptr);
    EXPECT_FALSE(hud->offer.IsSet());
}

TEST_F(AttacherJointTest, ATrailerLeavingReachWithdrawsOnlyThisHitchsOffer) {
    Towed trailer = Behind(implement, "trailer");
    Search();
    ASSERT_EQ(hud->offer, OfferOf(implement.aj));
    trailer.root->SetPosition({0, 1, -20});
    Search();
    EXPECT_FALSE(hud->offer.IsSet());
    EXPECT_EQ(implement.aj->readyObjectToAttach.get(), nullptr);

    // Another search's offer stays when this hitch has nothing in reach.
    Towed standalone = Make("otherImplement", {20, 1, 0}, true);
    driver.Step();
    hud->SetAttachDelegate(OfferOf(standalone.aj));
    Search();
    EXPECT_EQ(hud->offer, OfferOf(standalone.aj));
}

TEST_F(AttacherJointTest, LowDrawbarAtATrailerHitchIsNotCoupledAndTheOfferStays) {
    Towed low = Behind(implement, "lowTrailer", 0.0f, false, "trailerLow");
    Search();
    EXPECT_FALSE(hud->offer.IsSet()); // the search looks for "trailer" only
    // Offered anyway (as a restored or stale offer would be), the tags do not match.
    implement.aj->readyObjectToAttach.Reset(low.hitch);
    hud->SetAttachDelegate(OfferOf(implement.aj));
    hud->offer.Invoke();
    EXPECT_EQ(low.joint(), nullptr);
    EXPECT_EQ(implement.aj->attachedObject.get(), nullptr);
    EXPECT_EQ(implement.aj->readyObjectToAttach.get(), low.hitch);
    EXPECT_EQ(hud->offer, OfferOf(implement.aj));
    EXPECT_EQ(low.ic->moveSupportCalls, 0);
    EXPECT_EQ(driven->attachedObjects.size(), 1u);
}

TEST_F(AttacherJointTest, CouplingATrailerThatPullsTwoMoreHandsAllThreeToTheDrivingVehicle) {
    for (bool lastDestroyed : {false, true}) {
        SCOPED_TRACE(lastDestroyed ? "the last one destroyed meanwhile" : "all three present");
        driven->attachedObjects.assign(1, Handle<GameObject>(implement.hitch));
        implement.aj->attachedObject.Reset();
        Towed first = Behind(implement, "first", 0.0f, true);
        Towed second = Behind(first, "second", 0.0f, true);
        Towed third = Behind(second, "third");
        driver.Step();
        // Standing alone, second couples third and then first couples second: each keeps its chain,
        // and first takes over what second had.
        second.aj->readyObjectToAttach.Reset(third.hitch);
        second.aj->Attach();
        ASSERT_EQ(second.aj->_attachedObjects.size(), 1u);
        first.aj->readyObjectToAttach.Reset(second.hitch);
        first.aj->Attach();
        ASSERT_EQ(first.aj->_attachedObjects.size(), 2u);
        EXPECT_TRUE(second.aj->_attachedObjects.empty());
        if (lastDestroyed) DestroyImmediate(third.root);

        Search();
        ASSERT_EQ(implement.aj->readyObjectToAttach.get(), first.hitch);
        const int changesBefore = first.ic->attachedJointChanges;
        hud->offer.Invoke();

        std::vector<GameObject*> expected = {implement.hitch, first.hitch, second.hitch};
        if (!lastDestroyed) expected.push_back(third.hitch);
        std::vector<GameObject*> chain;
        for (const auto& h : driven->attachedObjects)
            chain.push_back(h.get());
        EXPECT_EQ(chain, expected);
        EXPECT_TRUE(first.aj->_attachedObjects.empty());
        EXPECT_EQ(implement.aj->attachedObject.get(), first.hitch);
        EXPECT_EQ(implement.aj->readyObjectToAttach.get(), nullptr);
        // The coupled trailer learns who pulls the chain.
        EXPECT_EQ(first.ic->AttachedJoint(), driven->gameObject());
        EXPECT_EQ(first.ic->attachedJointChanges, changesBefore + 1);
        EXPECT_EQ(first.ic->moveSupportCalls, 1);
        EXPECT_TRUE(implement.aj->_attachedObjects.empty());

        DestroyImmediate(first.root);
        DestroyImmediate(second.root);
        if (!lastDestroyed) DestroyImmediate(third.root);
        implement.aj->Attach(); // as after a detach: search again
        driver.Step();
    }
}

TEST_F(AttacherJointTest, CouplingUsesTheDrawbarAndPullsTheTrailerOntoTheHitch) {
    Towed trailer = Behind(implement, "trailer");
    Search();
    hud->offer.Invoke();
    ConfigurableJoint* j = trailer.joint();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->connectedBody(), implement.body);
    EXPECT_EQ(j->xMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(j->zMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(j->angularXMotion(), ConfigurableJointMotion::Limited);
    EXPECT_EQ(j->angularYMotion(), ConfigurableJointMotion::Limited);
    EXPECT_EQ(j->angularZMotion(), ConfigurableJointMotion::Limited);
    EXPECT_EQ(j->axis(), Vector3(0, 1, 0));
    // Coupled in line: the swing stops the same fold either side of straight.
    EXPECT_NEAR(j->lowAngularXLimit().limit, -kDrawbarFoldLimit, 0.01f);
    EXPECT_NEAR(j->highAngularXLimit().limit, kDrawbarFoldLimit, 0.01f);
    EXPECT_EQ(j->angularYLimit().limit, 60.0f);
    EXPECT_EQ(j->angularZLimit().limit, 40.0f);
    EXPECT_EQ(j->anchor(), trailer.hitch->localPosition());

    // Half a second blends the connected anchor onto the rear hitch; the bodies follow.
    driver.Run(0.6f);
    EXPECT_FALSE(j->autoConfigureConnectedAnchor());
    EXPECT_LT(Vector3::Distance(j->connectedAnchor(), implement.rear->localPosition()), 1e-4f);
    EXPECT_LT(Vector3::Distance(trailer.hitch->position(), implement.rear->position()), 0.05f);
    // Coupled, the hitch no longer searches.
    hud->offer = nullptr;
    Search();
    EXPECT_FALSE(hud->offer.IsSet());

    // The detach parks the trailer and removes the joint (the blend ends with it); a call with nothing
    // ready searches again at once and finds the trailer still standing there.
    EXPECT_EQ(implement.aj->attachedObject.get(), trailer.hitch);
    trailer.ic->MoveSupport();
    DestroyImmediate(j);
    driver.Step();
    implement.aj->Attach();
    EXPECT_EQ(implement.aj->attachedObject.get(), nullptr)
        << "what hung here is forgotten, so a later chain check cannot pull its followers in";
    EXPECT_EQ(hud->offer, OfferOf(implement.aj));
    EXPECT_EQ(implement.aj->readyObjectToAttach.get(), trailer.hitch);
}

TEST_F(AttacherJointTest, ADrivenVehicleHitchesATrailerWhoseRearHitchThenCouplesTheNext) {
    // A vehicle of its own, with the low drawbar 2 m behind its centre, and a trailer with a rear hitch
    // whose drawbar stands in its reach.
    GameObject* hauler = GameObject::Create("hauler");
    hauler->SetActive(false);
    hauler->SetPosition({0, 1, 20});
    hauler->AddComponent<BoxCollider>()->SetSize({2, 1, 3});
    auto* haulerBody = hauler->AddComponent<Rigidbody>();
    haulerBody->SetMass(5000.0f);
    haulerBody->SetUseGravity(false);
    auto* vehicle = hauler->AddComponent<TractorController>();
    vehicle->rigidbodies.emplace_back(haulerBody);
    vehicle->attacherJointLow.Reset(Child(hauler, "attacherJointLow", {0, 0, -2}));
    hauler->SetActive(true);
    Towed first = Make("first", {0, 1, 20 - 2 - 0.2f - 1.5f}, true);
    first.ic->vehicleType = VehicleType::Trailer;
    Towed second = Behind(first, "second");
    driver.Step();
    hud->active = vehicle;

    vehicle->EnterTractor(); // searches at once
    ASSERT_EQ(vehicle->readyObjectToAttach.get(), first.hitch);
    hud->offer.Invoke();
    ASSERT_EQ(first.ic->AttachedJoint(), hauler);
    ASSERT_TRUE(first.ic->IsAttached());

    Search();
    ASSERT_EQ(hud->offer, OfferOf(first.aj));
    hud->offer.Invoke();
    std::vector<GameObject*> chain;
    for (const auto& h : vehicle->attachedObjects)
        chain.push_back(h.get());
    EXPECT_EQ(chain, (std::vector<GameObject*>{first.hitch, second.hitch}));
    EXPECT_EQ(second.ic->AttachedJoint(), hauler);
    ASSERT_NE(second.joint(), nullptr);
    EXPECT_EQ(second.joint()->connectedBody(), first.body);
}

TEST_F(AttacherJointTest, AttachOnLoadCouplesAtStartUpOrFallsBackToSearching) {
    struct Case {
        const char* tag;
        bool coupled;
    };
    const Case cases[] = {{"trailer", true}, {"trailerLow", false}};
    float x = 10.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // A restored implement and its trailer, configured before either starts.
        Towed restored = Make("restored", {x, 1, 0}, true, "trailer", false);
        Towed trailer = Behind(restored, "restoredTrailer", 0.0f, false, c.tag);
        restored.aj->OnPreLoad();
        restored.aj->readyObjectToAttach.Reset(trailer.hitch);
        HitchTo(restored, driven);
        restored.root->SetActive(true);
        driver.Step();
        EXPECT_EQ(trailer.joint() != nullptr, c.coupled);
        EXPECT_EQ(restored.aj->attachOnLoad, !c.coupled);
        EXPECT_EQ(restored.aj->AttachRoutine().IsRunning(), !c.coupled);
        x += 10.0f;
    }
}

TEST_F(AttacherJointTest, StackCheckTakesOverTheChainOfTheTrailerBehind) {
    // A standalone implement couples a trailer, which already collected two more.
    implement.ic->SetIsAttached(false);
    implement.ic->attachedJoint.Reset();
    driven->attachedObjects.clear();
    Towed first = Behind(implement, "first", 0.0f, true);
    GameObject* a = GameObject::Create("a");
    GameObject* gone = GameObject::Create("gone");
    GameObject* b = GameObject::Create("b");
    first.aj->_attachedObjects = {Handle<GameObject>(a), Handle<GameObject>(gone), Handle<GameObject>(b)};
    driver.Step();
    implement.aj->readyObjectToAttach.Reset(first.hitch);
    // Coupling already takes the chain over; put it back to see StackCheck do it on its own.
    implement.aj->Attach();
    std::vector<GameObject*> coupled;
    for (const auto& h : implement.aj->_attachedObjects)
        coupled.push_back(h.get());
    EXPECT_EQ(coupled, (std::vector<GameObject*>{first.hitch, a, gone, b}));

    implement.aj->_attachedObjects.assign(1, Handle<GameObject>(first.hitch));
    first.aj->_attachedObjects = {Handle<GameObject>(a), Handle<GameObject>(gone), Handle<GameObject>(b)};
    DestroyImmediate(gone);
    implement.aj->StackCheck();
    std::vector<GameObject*> stacked;
    for (const auto& h : implement.aj->_attachedObjects)
        stacked.push_back(h.get());
    EXPECT_EQ(stacked, (std::vector<GameObject*>{first.hitch, a, b}));
    EXPECT_TRUE(first.aj->_attachedObjects.empty());
    EXPECT_TRUE(driven->attachedObjects.empty()); // no vehicle pulls this chain yet
}

} // namespace
