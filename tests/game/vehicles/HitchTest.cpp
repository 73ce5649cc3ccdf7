// Hitching and the rear hitch lift on the real engine: the attach search, coupling a trailer and a
// mounted implement, the blends, unhitching, the active hitched object, the top link and the bottom
// arms' travel. The scene controller is a recording stand-in; implements are a recording stand-in of
// the implement face vehicles use.
#include "VehicleFixture.h"

#include "game/specializations/VehicleHud.h"
#include "game/vehicles/HitchedImplement.h"
#include "game/vehicles/TopArmController.h"
#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"

#include <string_view>
#include <vector>

using namespace engine;

namespace {

// What the vehicle tells the scene controller, recorded. The offer behaves as the real one's does.
struct RecordingHud : VehicleHud {
    // The one attach-button handler. A search sets it through SetAttachDelegate and takes it back
    // through DelegateCheck, so tests read it to see what pressing the button would do.
    MethodDelegate offer;
    int withdrawals = 0; // DelegateCheck calls, whether or not they cleared anything
    bool fillBarShown = false;
    int fillBarCalls = 0;
    CropType seed = CropType::noCrop;
    bool workChecked = false;
    int workIconUpdates = 0;
    std::vector<Vector3> sounds;

    void FillVolumeBarShowHide(bool state) override {
        fillBarShown = state;
        ++fillBarCalls;
    }
    void UpdateFillVolume(float, float) override {}
    void UpdateCropIcon(CropType) override {}
    bool IsNight() const override { return false; }
    const MethodDelegate& AttachDelegate() const override { return offer; }
    void SetAttachDelegate(const MethodDelegate& m) override { offer = m; }
    // Clears the offer only when the caller is inactive and the stored delegate is the caller's
    // own. An offer made for another object or method therefore survives, while the call is still
    // counted.
    void DelegateCheck(const MethodDelegate& m, bool isActive) override {
        ++withdrawals;
        if (!isActive && m == offer) offer = nullptr;
    }
    void UpdateSeedIcon(CropType cropType) override { seed = cropType; }
    bool WorkButtonChecked() const override { return workChecked; }
    void SetWorkButtonChecked(bool value) override { workChecked = value; }
    void UpdateWorkIcon() override { ++workIconUpdates; }
    void PlayAttachSound(Vector3 position) override { sounds.push_back(position); }
};

struct TestImplement : HitchedImplement {
    int moveSupport = 0, startWork = 0, stopWork = 0, fillUnitChanged = 0;
    bool heightReached = true;      // what CheckForHeight answers
    std::vector<bool> heightChecks; // the lowering flag of each CheckForHeight

    // Records the flag before answering, so front() is the first direction asked for and back()
    // the latest. While heightReached is false the arms keep travelling until their own limit
    // stops them.
    bool CheckForHeight(bool lower, Transform*) override {
        heightChecks.push_back(lower);
        return heightReached;
    }
    void MoveSupport() override { ++moveSupport; }
    // Sets isActive as well as counting, because tests follow a work toggle through that flag.
    void StartWork() override {
        ++startWork;
        isActive = true;
    }
    void StopWork() override {
        ++stopWork;
        isActive = false;
    }
    int ChangeSeed() override { return 0; }
    void FillUnitChanged() override { ++fillUnitChanged; }
    void IsAttachedChanged() override {}
    void IsAttachedJointChanged() override {}
};

// An implement or trailer as the templates build them: body (root, rigid body, implement) -> frame ->
// hitch point (tagged trigger).
struct Hitchable {
    GameObject* root = nullptr;
    // The tagged point, two levels below root. This, not root, is what goes into
    // readyObjectToAttach and attachedObjects.
    GameObject* hitch = nullptr;
    Rigidbody* body = nullptr;
    TestImplement* ic = nullptr;
};

} // namespace

// SetUp makes only the scene controller and the ground. Each test calls Build itself, so it can
// first change what BeforeStartUp reads, such as frontMount.
struct HitchTest : VehicleFixture {
    RecordingHud* hud = nullptr;
    GameObject* arm = nullptr;
    TopArmController* topLink = nullptr;
    bool frontMount = false; // a harvester's header mount sits at the front and points forward

    void SetUp() override {
        GameObject* canvas = GameObject::Create("Canvas");
        hud = canvas->AddComponent<RecordingHud>();
        Ground();
    }

    void BeforeStartUp() override {
        tc->attacherJointLow.Reset(Child(root, "drawbar", {0, 0.9f, -2.4f}));
        // Mirrors the mount along z. The arm end lies 2.1 + 0.9 = 3.0 m behind the origin, or 3.0
        // m ahead of it for a header mount; frontMount must be set before Build to have an effect.
        const float z = frontMount ? 1.0f : -1.0f;
        arm = Child(root, "bottomArms", {0, 1.0f, 2.1f * z});
        tc->BottomArmBack.Reset(arm);
        // A child of the arm, so turning the arm about x raises or lowers the hitch with it.
        tc->attacherJointBack.Reset(Child(arm, "armEnd", {0, 0, 0.9f * z}));
        // Template order does not matter: the start-up sorts them.
        tc->BottomBackMinRot = 15.0f;
        // After sorting, -20 is where a tractor's lowering ends and 15 where a combine's does.
        tc->BottomBackMaxRot = -20.0f;
        GameObject* link = Child(root, "topLink", {0, 1.8f, 2.1f * z});
        topLink = link->AddComponent<TopArmController>();
        tc->topArm.Reset(topLink);
    }

    // A hitch point on its own, for the search: a small trigger with the tag.
    GameObject* Point(std::string_view tag, Vector3 position) {
        // Has no body or implement above it. The search offers such a point all the same, but it
        // cannot be used to test coupling.
        GameObject* p = GameObject::Create("hitchPoint");
        p->SetTag(tag);
        p->SetPosition(position);
        auto* box = p->AddComponent<BoxCollider>();
        box->SetSize({0.2f, 0.2f, 0.2f});
        box->SetIsTrigger(true);
        return p;
    }

    // hitchOffset: the hitch point from the body's origin.
    Hitchable Object(std::string_view tag, VehicleType type, Vector3 hitchWorld,
                     Vector3 hitchOffset = {0, 0.45f, 0.7f}) {
        Hitchable h;
        h.root = GameObject::Create("implement");
        // Places the body so that the hitch point, not the origin, lands on hitchWorld. With the
        // default offset the body's origin is 0.45 m below and 0.7 m behind the requested place.
        h.root->SetPosition(hitchWorld - hitchOffset);
        h.root->AddComponent<BoxCollider>()->SetSize({1.6f, 0.5f, 1.0f});
        h.body = h.root->AddComponent<Rigidbody>();
        h.body->SetMass(400.0f);
        h.ic = h.root->AddComponent<TestImplement>();
        h.ic->vehicleType = type;
        GameObject* frame = Child(h.root, "frame");
        h.hitch = Child(frame, "hitch", hitchOffset);
        h.hitch->SetTag(tag);
        auto* box = h.hitch->AddComponent<BoxCollider>();
        box->SetSize({0.2f, 0.2f, 0.2f});
        box->SetIsTrigger(true);
        h.ic->inputAttacherJoint.Reset(h.hitch);
        return h;
    }

    // Compares both object and method, so an offer made by something other than this vehicle
    // counts as none.
    bool Offered() const { return hud->offer == MethodDelegate(tc, &TractorController::Attach); }
    // Read afresh on each call, since the place changes whenever the arms turn or the vehicle
    // settles.
    Vector3 ArmEnd() const { return tc->attacherJointBack->position(); }
    // A place in reach of both the drawbar and the arm end.
    Vector3 InReach() const { return (tc->attacherJointLow->position() + ArmEnd()) * 0.5f; }
};

// The two points lie 0.2 m to either side of the same midpoint, so neither is nearer and only the
// query order can decide. Both tags suit a tractor.
TEST_F(HitchTest, OfTwoTrailersInReachTheFirstOfTheQueryIsOffered) {
    Build();
    GameObject* first = Point("trailer", InReach() + Vector3(0.2f, 0, 0));
    Point("trailerLow", InReach() - Vector3(0.2f, 0, 0));
    tc->EnterTractor(); // the search's first pass runs at once
    EXPECT_EQ(tc->readyObjectToAttach.get(), first);
    EXPECT_TRUE(Offered());
}

TEST_F(HitchTest, ATrailerCoupledElsewhereIsPassedOver) {
    Build();
    // Created first, so by query order it would be the one offered if its attached state were not
    // looked at.
    Hitchable coupled = Object("trailer", VehicleType::Trailer, InReach() + Vector3(0.2f, 0, 0));
    Hitchable free = Object("trailer", VehicleType::Trailer, InReach() - Vector3(0.2f, 0, 0));
    coupled.ic->SetIsAttached(true); // hangs behind a parked trailer
    tc->EnterTractor();
    EXPECT_EQ(tc->readyObjectToAttach.get(), free.hitch) << "the free one, though later in the query";
}

TEST_F(HitchTest, AListedTrailerIsOfferedAgainButAListedMountedImplementIsNot) {
    // Right after the vehicle's side of a detach the restarted search runs at once, while the object is
    // still in the list (the attach button takes it off afterwards).
    struct Case {
        std::string_view tag;
        bool offered;
    } cases[] = {{"trailer", true}, {"trailerLow", true}, {"implement", false}};
    Build();
    for (const Case& c : cases) {
        GameObject* p = Point(c.tag, InReach());
        // Filled before entering, because a vehicle with something in its list does not start a
        // search on entry.
        tc->attachedObjects = {Handle<GameObject>(p)};
        tc->EnterTractor(); // something hitched: no search yet
        // With no ready object, Attach takes the detach path, which restarts the search.
        tc->readyObjectToAttach.Reset(nullptr);
        // Planted so that the mounted case proves a withdrawal: Offered() can turn false only if
        // the restarted search clears this.
        hud->offer = MethodDelegate(tc, &TractorController::Attach); // a stale offer of this vehicle
        tc->Attach();
        EXPECT_EQ(Offered(), c.offered) << c.tag;
        EXPECT_EQ(tc->readyObjectToAttach.get() == p, c.offered) << c.tag;
        tc->ExitTractor();
        // Removed at once, or the next case's query would find this point too.
        DestroyImmediate(p);
    }
}

TEST_F(HitchTest, AnotherSearchsOfferIsNeverWithdrawn) {
    Build();
    // Stands for some other owner of the button. Its delegate differs from the vehicle's in both
    // object and method.
    TestImplement* other = root->AddComponent<TestImplement>();
    hud->offer = MethodDelegate(other, &TestImplement::MoveSupport);
    tc->EnterTractor(); // nothing in reach: this vehicle withdraws its own offer only
    // Shows that the search did run and try to withdraw, so the surviving offer below is not
    // merely the result of nothing happening.
    EXPECT_GT(hud->withdrawals, 0);
    EXPECT_TRUE(hud->offer == MethodDelegate(other, &TestImplement::MoveSupport));
}

TEST_F(HitchTest, EachVehicleTypeOffersOnlyItsOwnKindOfHitchPoint) {
    struct Case {
        VehicleType type;
        std::vector<std::string_view> present;
        std::string_view offered; // empty: nothing
        bool searches;            // whether the search talks to the scene controller at all
    } cases[] = {
        {VehicleType::CombineHarvester, {"trailer", "implement", "cutter"}, "cutter", true},
        {VehicleType::CombineHarvester, {"trailer", "implement"}, "", true},
        {VehicleType::Tractor, {"cutter"}, "", true},
        {VehicleType::Tractor, {"cutter", "implement"}, "implement", true},
        {VehicleType::ForageHarvester, {"trailer", "implement", "cutter"}, "", false},
    };
    Build();
    for (const Case& c : cases) {
        tc->vehicleType = c.type;
        std::vector<GameObject*> points;
        // All points share one place and are created in the listed order. The kinds that must be
        // refused come before the one that must be offered, so taking the first hit regardless of
        // tag would fail.
        for (std::string_view tag : c.present)
            points.push_back(Point(tag, InReach()));
        // One vehicle serves all the cases, so the ready object, the offer and the count are
        // cleared before each.
        tc->readyObjectToAttach.Reset(nullptr);
        hud->offer = nullptr;
        hud->withdrawals = 0;
        tc->EnterTractor();
        GameObject* ready = tc->readyObjectToAttach.get();
        if (c.offered.empty()) {
            EXPECT_EQ(ready, nullptr) << static_cast<int>(c.type);
            EXPECT_FALSE(Offered()) << static_cast<int>(c.type);
        } else {
            ASSERT_NE(ready, nullptr) << static_cast<int>(c.type);
            EXPECT_EQ(ready->tag(), c.offered);
            EXPECT_TRUE(Offered());
        }
        // A pass of the search leaves either an offer or a withdrawal behind. Neither means the
        // vehicle type never searched, as for the forage harvester.
        EXPECT_EQ(hud->withdrawals > 0 || Offered(), c.searches) << static_cast<int>(c.type);
        tc->ExitTractor();
        for (GameObject* p : points)
            DestroyImmediate(p);
    }
}

TEST_F(HitchTest, TheSearchPollsEveryHalfSecondWhileEnteredAndEndsWhenLeft) {
    Build();
    tc->EnterTractor();
    // The pass made on entry found nothing, so the point created next can only be found by a later
    // poll.
    EXPECT_EQ(tc->readyObjectToAttach.get(), nullptr);
    GameObject* p = Point("trailer", InReach());
    // The two waits straddle the half-second poll: 0.3 s is too early, 0.6 s in total is past it.
    Seconds(0.3f);
    EXPECT_EQ(tc->readyObjectToAttach.get(), nullptr); // still waiting
    Seconds(0.3f);
    EXPECT_EQ(tc->readyObjectToAttach.get(), p);
    tc->ExitTractor();
    EXPECT_FALSE(tc->hitch().AttachRoutine().IsRunning());
    tc->EnterTractor(); // resumes after its wait: a pass at once
    EXPECT_TRUE(tc->hitch().AttachRoutine().IsRunning());
}

TEST_F(HitchTest, ActiveAttachedObjectWrapsAndShowsATrailersFillBar) {
    struct Case {
        int objects;
        int value;
        // An index past the end goes to the first object and a negative one to the last: with two
        // objects 3 gives 0 and -1 gives 1. An empty list always gives 0.
        int expected;
    } cases[] = {{2, 3, 0}, {2, -1, 1}, {2, 1, 1}, {0, 3, 0}, {0, -1, 0}};
    Build();
    Hitchable trailer = Object("trailer", VehicleType::Trailer, {5, 1, 5});
    Hitchable plow = Object("implement", VehicleType::Plow, {-5, 1, 5});
    tc->EnterTractor();
    for (const Case& c : cases) {
        tc->attachedObjects.clear();
        // The plow is index 0 and the trailer index 1, so the fill bar is expected exactly when
        // the result is 1.
        if (c.objects == 2)
            tc->attachedObjects = {Handle<GameObject>(plow.hitch), Handle<GameObject>(trailer.hitch)};
        // Flipped so that when two cases in a row expect the same state, the second passes only if
        // the call really writes it.
        hud->fillBarShown = !hud->fillBarShown;
        const int fills = trailer.ic->fillUnitChanged;
        tc->SetActiveAttachedObject(c.value);
        EXPECT_EQ(tc->ActiveAttachedObject(), c.expected) << c.objects << " " << c.value;
        const bool onTrailer = c.objects == 2 && c.expected == 1;
        EXPECT_EQ(hud->fillBarShown, onTrailer) << c.objects << " " << c.value;
        // The trailer is told once when it becomes the active object, and not at all when the plow
        // is active or the list is empty.
        EXPECT_EQ(trailer.ic->fillUnitChanged - fills, onTrailer ? 1 : 0);
    }
}

TEST_F(HitchTest, TheTopLinkConnectsOnceAndASecondCallReleasesIt) {
    Build();
    GameObject* a = Child(root, "a");
    GameObject* b = Child(root, "b");
    GameObject* own = Child(root, "own");
    topLink->movingParts.resize(2);
    // Part 0 is left without a target. Connecting fills only such parts, and releasing empties
    // only those again.
    topLink->movingParts[1]._targetPart.Reset(own); // the template's own target stays
    const Quaternion rest = topLink->transform()->localRotation();
    ASSERT_EQ(topLink->StartRot(), rest);

    topLink->AssignTargetPart(a);
    EXPECT_EQ(topLink->targetTransform.get(), a);
    EXPECT_EQ(topLink->movingParts[0]._targetPart.get(), a);
    EXPECT_EQ(topLink->movingParts[1]._targetPart.get(), own);
    // Turns the link away from rest by hand, as following a target would, so the release has a
    // rotation to restore.
    topLink->transform()->SetLocalRotation(Quaternion::Euler(25, 0, 0));

    topLink->AssignTargetPart(b); // releases, whatever the argument
    EXPECT_EQ(topLink->targetTransform.get(), nullptr);
    EXPECT_EQ(topLink->movingParts[0]._targetPart.get(), nullptr);
    EXPECT_EQ(topLink->movingParts[1]._targetPart.get(), own);
    EXPECT_EQ(topLink->transform()->localRotation(), rest);
}

TEST_F(HitchTest, AMountedImplementIsBlendedOntoTheArmEndThenTheJointHoldsIt) {
    Build();
    Seconds(1.0f); // settled on its wheels
    // The hitch starts 0.3 m behind the arm end, which gives the blend a distance that can be
    // measured on the way.
    Hitchable imp = Object("implement", VehicleType::Seeder, ArmEnd() + Vector3(0, 0, -0.3f));
    imp.ic->cropType = CropType::barley;
    GameObject* implTopLink = Child(imp.root, "topLinkPoint", {0, 1.6f, 0.6f});
    imp.ic->topArm.Reset(implTopLink);
    tc->EnterTractor();
    ASSERT_EQ(tc->readyObjectToAttach.get(), imp.hitch);
    // Presses the button through the offer itself, so the delegate's target and method are tested
    // too. Everything checked up to the first wait must have happened within this call.
    hud->offer.Invoke();

    ASSERT_EQ(tc->attachedObjects.size(), 1u);
    EXPECT_EQ(tc->readyObjectToAttach.get(), nullptr);
    // Kinematic during the blend, so that physics does not pull against the body while it is being
    // moved; it is released at the end.
    EXPECT_TRUE(imp.body->isKinematic());
    EXPECT_EQ(imp.ic->AttachedJoint(), root);
    EXPECT_EQ(imp.ic->moveSupport, 1);
    EXPECT_EQ(imp.ic->stopWork, 1);
    EXPECT_EQ(hud->seed, CropType::barley);
    EXPECT_EQ(hud->workIconUpdates, 1);
    ASSERT_EQ(hud->sounds.size(), 1u);
    // The sound comes from the drawbar even though this implement hangs on the arm end.
    EXPECT_LT(Vector3::Distance(hud->sounds[0], tc->attacherJointLow->position()), 1e-4f);
    ASSERT_EQ(tc->hitch().BottomAttacherJoints().size(), 1u);
    ConfigurableJoint* joint = tc->hitch().BottomAttacherJoints()[0].get();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->gameObject(), imp.root);
    // A mounted implement may not swing about this axis, whereas a trailer's joint leaves it
    // limited freedom.
    EXPECT_EQ(joint->angularYMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->axis(), Vector3(1, 0, 0));
    EXPECT_FALSE(tc->hitch().AttachRoutine().IsRunning());

    Seconds(0.25f); // half way
    // The blend takes about half a second, so after 0.25 s roughly half of the 0.3 m should
    // remain. The bounds only require it to be neither finished nor barely begun.
    const float halfWay = Vector3::Distance(imp.hitch->position(), ArmEnd());
    EXPECT_GT(halfWay, 0.05f);
    EXPECT_LT(halfWay, 0.25f);
    EXPECT_EQ(topLink->targetTransform.get(), nullptr);

    // Brings the total to 0.55 s, just past the end of the blend, when the body is freed and the
    // top link connects.
    Seconds(0.3f);
    EXPECT_FALSE(imp.body->isKinematic());
    EXPECT_EQ(joint->connectedBody(), body);
    EXPECT_LT(Vector3::Distance(imp.hitch->position(), ArmEnd()), 0.02f);
    EXPECT_EQ(topLink->targetTransform.get(), implTopLink);
    // The arms are asked to travel, raising first.
    ASSERT_FALSE(imp.ic->heightChecks.empty());
    EXPECT_FALSE(imp.ic->heightChecks.front());

    Seconds(1.0f); // on the joint alone now
    EXPECT_LT(Vector3::Distance(imp.hitch->position(), ArmEnd()), 0.05f);
}

TEST_F(HitchTest, UnhitchingAMountedImplementResetsTheArmsAndFreesItsBodyAndTheTopLink) {
    Build();
    Hitchable imp = Object("implement", VehicleType::Plow, ArmEnd() + Vector3(0, 0, -0.3f));
    imp.ic->topArm.Reset(Child(imp.root, "topLinkPoint", {0, 1.6f, 0.6f}));
    // Keeps the arms travelling after coupling instead of stopping at the first height check, so
    // there is a rotation for unhitching to reset.
    imp.ic->heightReached = false;
    tc->EnterTractor();
    hud->offer.Invoke();
    Seconds(1.0f); // coupled, and the arms have travelled
    ASSERT_NE(tc->arms().RotationAmount(), 0.0f);
    // Sets the arms moving with the lower flag up, so the checks below show that unhitching ends a
    // travel in progress.
    tc->LowerBackBottomArms();
    imp.body->SetIsKinematic(true); // as if caught mid-blend: unhitching frees it whatever

    // No ready object makes the next Attach an unhitch rather than a hitch.
    tc->readyObjectToAttach.Reset(nullptr);
    tc->Attach();
    EXPECT_FALSE(tc->arms().UpdatingJoints());
    EXPECT_FALSE(tc->backBottomArmLower);
    EXPECT_FLOAT_EQ(tc->arms().RotationAmount(), 0.0f);
    EXPECT_EQ(arm->localRotation(), Quaternion::identity());
    // The motor's own speed cap must be back, whatever cap working had put in place.
    EXPECT_FLOAT_EQ(tc->maxMagnitude, tc->SaveMaxMagnitude());
    EXPECT_FALSE(imp.body->isKinematic());
    EXPECT_TRUE(tc->hitch().BottomAttacherJoints().empty());
    EXPECT_EQ(topLink->targetTransform.get(), nullptr);
    EXPECT_TRUE(tc->hitch().AttachRoutine().IsRunning());
    // The list and the joint are the attach button's to clear.
    EXPECT_EQ(tc->attachedObjects.size(), 1u);
}

TEST_F(HitchTest, UnhitchingBeforeTheTopLinkConnectedLeavesItFree) {
    Build();
    Hitchable imp = Object("implement", VehicleType::Plow, ArmEnd() + Vector3(0, 0, -0.3f));
    imp.ic->topArm.Reset(Child(imp.root, "topLinkPoint", {0, 1.6f, 0.6f}));
    tc->EnterTractor();
    hud->offer.Invoke();
    driver.Step(); // the blend has begun; the top link connects only at its end
    ASSERT_EQ(topLink->targetTransform.get(), nullptr);

    // AssignTargetPart is a toggle, so calling it for a link that is not yet connected would
    // connect it. Unhitching has to check the link's state first.
    tc->readyObjectToAttach.Reset(nullptr);
    tc->Attach();
    EXPECT_EQ(topLink->targetTransform.get(), nullptr) << "a free top link is not connected to the tractor";
}

TEST_F(HitchTest, ATrailerCouplesOnTheDrawbarAndItsPinBlendsOntoTheHitch) {
    Build();
    Seconds(1.0f);
    const Vector3 drawbar = tc->attacherJointLow->position();
    // The hitch stands 0.3 m to the side and 0.4 m behind, so 0.5 m from the drawbar: within
    // reach, but with a gap for the blend to close.
    Hitchable trailer =
        Object("trailer", VehicleType::Trailer, drawbar + Vector3(0.3f, 0, -0.4f), {0, 0.6f, 1.5f});
    tc->EnterTractor();
    ASSERT_EQ(tc->readyObjectToAttach.get(), trailer.hitch);
    hud->offer.Invoke();
    auto* joint = trailer.root->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), body);
    EXPECT_EQ(joint->axis(), Vector3(0, 1, 0));
    EXPECT_EQ(joint->angularYMotion(), ConfigurableJointMotion::Limited);
    EXPECT_EQ(trailer.ic->moveSupport, 1);
    // Unlike a mounted implement, a trailer is not told to stop work when it couples.
    EXPECT_EQ(trailer.ic->stopWork, 0);
    // This list holds the joints of arm-mounted implements only; a trailer's joint is found on its
    // own body.
    EXPECT_TRUE(tc->hitch().BottomAttacherJoints().empty());
    Seconds(0.6f);
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    // The connected anchor is in the vehicle's frame, hence the conversion. Automatic
    // configuration must be off, or the engine would work out the anchor itself instead of keeping
    // the blended one.
    EXPECT_LT(Vector3::Distance(joint->connectedAnchor(),
                                root->InverseTransformPoint(tc->attacherJointLow->position())),
              1e-3f);
    // The anchor has arrived, but the trailer is a free body that the joint still has to pull into
    // place.
    Seconds(1.0f);
    EXPECT_LT(Vector3::Distance(trailer.hitch->position(), tc->attacherJointLow->position()), 0.05f);
}

TEST_F(HitchTest, ATrailerWithoutAnImplementIsNotHitchedAndMakesNoSound) {
    Build();
    GameObject* body2 = GameObject::Create("cart");
    body2->AddComponent<Rigidbody>();
    GameObject* p = Child(Child(body2, "frame"), "hitch");
    p->SetTag("trailer");
    // Set by hand to go straight to coupling, without the search.
    tc->readyObjectToAttach.Reset(p);
    tc->Attach();
    EXPECT_TRUE(tc->attachedObjects.empty());
    EXPECT_EQ(body2->GetComponent<ConfigurableJoint>(), nullptr);
    EXPECT_TRUE(hud->sounds.empty());
    // A refused coupling leaves the ready object as it was, since nothing was taken.
    EXPECT_EQ(tc->readyObjectToAttach.get(), p);
}

TEST_F(HitchTest, TheHeaderMountRisesAboveTheHeadersMinHeightOrStopsAtTheArmLimit) {
    frontMount = true;
    Build();
    tc->vehicleType = VehicleType::CombineHarvester;
    // Measured in the vehicle's frame, like the header's minHeight, so the vehicle's own height
    // and tilt do not enter into it.
    const float restHeight = root->InverseTransformPoint(ArmEnd()).y;
    struct Case {
        float above; // minHeight above the mount's rest height
        bool reachable;
    } cases[] = {{0.05f, true}, {50.0f, false}};
    for (const Case& c : cases) {
        // Starts each case from the rest height on which minHeight is based.
        tc->ResetBottomArmBack();
        Hitchable header =
            Object("cutter", VehicleType::Cutter, ArmEnd() + Vector3(0, 0, 0.3f), {0, 1.0f, -0.7f});
        header.ic->minHeight = restHeight + c.above;
        tc->attachedObjects.clear();
        tc->readyObjectToAttach.Reset(header.hitch);
        tc->Attach(); // returns: the raise cannot run for ever
        EXPECT_EQ(tc->attachedObjects.size(), 1u);
        const float height = root->InverseTransformPoint(ArmEnd()).y;
        if (c.reachable) {
            EXPECT_GT(height, header.ic->minHeight);
            EXPECT_GT(tc->arms().RotationAmount(), tc->arms().BottomArmMinRot());
        } else {
            EXPECT_FLOAT_EQ(tc->arms().RotationAmount(), tc->arms().BottomArmMinRot());
        }
        // The header's joint axis is reversed compared with the rear mount's (1, 0, 0). The newest
        // joint is the last in the list.
        EXPECT_EQ(tc->hitch().BottomAttacherJoints().back()->axis(), Vector3(-1, 0, 0));
        DestroyImmediate(header.root);
    }
}

TEST_F(HitchTest, WorkOnATrailerActiveMovesNoArm) {
    Build();
    Hitchable trailer = Object("trailer", VehicleType::Trailer, {5, 1, 5});
    tc->attachedObjects = {Handle<GameObject>(trailer.hitch)};
    const float cap = tc->maxMagnitude;
    tc->LowerBackBottomArms();
    EXPECT_FALSE(tc->arms().UpdatingJoints());
    EXPECT_FALSE(tc->backBottomArmLower);
    EXPECT_EQ(trailer.ic->startWork, 0);
    EXPECT_FLOAT_EQ(tc->maxMagnitude, cap);
}

TEST_F(HitchTest, WorkSetsTheImplementsSpeedCapAndStoppingRestoresTheMotors) {
    struct Case {
        std::string_view tag;
        bool mounted; // the arms' toggle; else the trailed one
    } cases[] = {{"implement", true}, {"cutter", true}, {"trailerLow", false}};
    Build();
    ASSERT_FLOAT_EQ(tc->SaveMaxMagnitude(), 4.0f);
    for (const Case& c : cases) {
        Hitchable imp = Object(c.tag, VehicleType::Cultivator, {5, 1, 5});
        // Above the motor's cap on purpose: the implement's figure replaces the cap rather than
        // only being allowed to reduce it.
        imp.ic->maxWorkMagnitude = 10.0f; // above the motor's own 4 m/s
        tc->attachedObjects = {Handle<GameObject>(imp.hitch)};
        tc->SetActiveAttachedObject(0);
        // Called twice per case: the first call starts work and the second stops it.
        auto toggle = [&] { c.mounted ? tc->LowerBackBottomArms() : tc->TrailedImplementStartStop(); };
        toggle();
        EXPECT_TRUE(imp.ic->isActive) << c.tag;
        EXPECT_FLOAT_EQ(tc->maxMagnitude, 10.0f) << c.tag;
        // Only the arms' toggle raises this flag; starting a trailed implement leaves it alone.
        EXPECT_EQ(tc->backBottomArmLower, c.mounted) << c.tag;
        toggle();
        EXPECT_FALSE(imp.ic->isActive) << c.tag;
        EXPECT_FLOAT_EQ(tc->maxMagnitude, 4.0f) << c.tag;
        EXPECT_FALSE(tc->backBottomArmLower) << c.tag;
        DestroyImmediate(imp.root);
    }
}

TEST_F(HitchTest, ArmsTravelTwentyDegreesASecondAndStopExactlyAtTheirLimit) {
    struct Case {
        VehicleType type;
        float sense; // while lowering
        float stop;  // where lowering ends
    } cases[] = {{VehicleType::Tractor, -1.0f, -20.0f}, {VehicleType::CombineHarvester, 1.0f, 15.0f}};
    Build();
    // Frames of 0.02 s turn 20 degrees a second into 0.4 degrees a step.
    ManualDriver frames{*world, 0.02f};
    for (const Case& c : cases) {
        tc->vehicleType = c.type;
        tc->ResetBottomArmBack();
        Hitchable imp =
            Object(c.type == VehicleType::Tractor ? "implement" : "cutter", VehicleType::Plow, {5, 1, 5});
        imp.ic->heightReached = false; // never at its height: only the arm's stop ends the travel
        tc->attachedObjects = {Handle<GameObject>(imp.hitch)};
        tc->EnterTractor();
        tc->LowerBackBottomArms();
        const float before = tc->arms().RotationAmount();
        frames.Step();
        EXPECT_NEAR(tc->arms().RotationAmount() - before, 0.4f * c.sense, 1e-4f) << static_cast<int>(c.type);
        EXPECT_TRUE(imp.ic->heightChecks.back()); // asked with the lowering flag
        // From rest, 20 degrees takes 50 frames and 15 degrees 37.5, so the last step of the
        // combine's travel must be cut short to end exactly on the limit. 200 frames only guards
        // against a travel that never ends.
        int guard = 0;
        while (tc->arms().UpdatingJoints() && ++guard < 200)
            frames.Step();
        EXPECT_FLOAT_EQ(tc->arms().RotationAmount(), c.stop) << static_cast<int>(c.type);
        // Euler angles may read as 340 rather than -20, so the angle is wrapped before comparing.
        EXPECT_NEAR(Mathf::WrapAngle180(arm->localEulerAngles().x), c.stop, 1e-3f);
        EXPECT_LT(guard, 200);
        tc->ExitTractor();
        DestroyImmediate(imp.root);
    }
}

TEST_F(HitchTest, ArmsStopWhenTheImplementReportsItsHeight) {
    Build();
    Hitchable imp = Object("implement", VehicleType::Plow, {5, 1, 5});
    imp.ic->heightReached = false;
    tc->attachedObjects = {Handle<GameObject>(imp.hitch)};
    tc->EnterTractor();
    tc->LowerBackBottomArms();
    Step(5);
    const float moved = tc->arms().RotationAmount();
    imp.ic->heightReached = true;
    Step(2);
    EXPECT_FALSE(tc->arms().UpdatingJoints());
    // The height is asked before the arm is turned, so the frame that gets a yes adds no further
    // rotation.
    EXPECT_FLOAT_EQ(tc->arms().RotationAmount(), moved);
}
