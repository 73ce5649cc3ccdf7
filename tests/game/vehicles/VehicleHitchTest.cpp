// Hitching on the real engine: the attach search, coupling a trailer and a mounted implement, the
// blends, unhitching, the active hitched object and the top link.
#include "HitchFixture.h"

#include "platform/math/Mathf.h"
#include "platform/physics/ConfigurableJoint.h"

// Checks how a vehicle finds, couples and releases what it can pull or carry. Entering starts a
// search that stores a hit in readyObjectToAttach and puts an offer on the HUD; invoking the offer
// runs Attach. Attach works both ways: with an object ready it couples, and with none ready but
// something in the list it does the vehicle's side of letting go. Many tests therefore set or
// clear readyObjectToAttach by hand to choose the path. Coupling blends the object into place over
// about half a second, so checks come right after the call, on the way and after the blend.
struct HitchTest : HitchFixture {};

// Both points are in reach and both tags suit the vehicle, so the order of the query decides
// between them.
TEST_F(HitchTest, OfTwoTrailersInReachTheFirstOfTheQueryIsOffered) {
    Build();
    GameObject* first = Point("trailer", InReach() + Vector3(0.2f, 0, 0));
    Point("trailerLow", InReach() - Vector3(0.2f, 0, 0));
    tc->EnterTractor(); // the search's first pass runs at once
    EXPECT_EQ(tc->readyObjectToAttach.get(), first);
    EXPECT_TRUE(Offered());
}

// A vehicle's search reaches as far as its own settings say, and no further.
TEST_F(HitchTest, TheSearchReachesAsFarAsTheVehiclesSearchRadius) {
    struct Case {
        float radius;
        // The point 1.5 m away lies between the two radii: outside 1 m and inside 2 m.
        bool offered;
    } cases[] = {{1.0f, false}, {2.0f, true}};
    Build();
    // 1.5 m behind the drawbar, out of the default reach.
    GameObject* point = Point("trailer", tc->attacherJointLow->position() + Vector3(0, 0, -1.5f));
    for (const Case& c : cases) {
        // Has to be set before entering, because the first pass runs inside EnterTractor.
        tc->hitch().settings().searchRadius = c.radius;
        tc->EnterTractor();
        EXPECT_EQ(tc->readyObjectToAttach.get() == point, c.offered) << c.radius;
        EXPECT_EQ(Offered(), c.offered) << c.radius;
        tc->ExitTractor();
        // A find stays stored after leaving, so it is cleared to let the next case start with
        // nothing ready.
        tc->readyObjectToAttach.Reset(nullptr);
    }
}

TEST_F(HitchTest, ATrailerCoupledElsewhereIsPassedOver) {
    Build();
    Hitchable coupled = Object("trailer", VehicleType::Trailer, InReach() + Vector3(0.2f, 0, 0));
    Hitchable free = Object("trailer", VehicleType::Trailer, InReach() - Vector3(0.2f, 0, 0));
    // The mark is on the first one of the query, so the search must skip it and go on, not stop at
    // the first match.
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
        // Listed by hand without a real coupling, which gives the state in the middle of a detach.
        tc->attachedObjects = {Handle<GameObject>(p)};
        tc->EnterTractor(); // something hitched: no search yet
        tc->readyObjectToAttach.Reset(nullptr);
        hud->offer = MethodDelegate(tc, &TractorController::Attach); // a stale offer of this vehicle
        // Nothing is ready and the list is not empty, so this call lets go and restarts the
        // search, whose first pass runs before it returns. For the mounted implement that pass
        // finds nothing to offer and takes the stale offer back.
        tc->Attach();
        EXPECT_EQ(Offered(), c.offered) << c.tag;
        EXPECT_EQ(tc->readyObjectToAttach.get() == p, c.offered) << c.tag;
        tc->ExitTractor();
        // Removed at once, so that the next case's search cannot find this point.
        DestroyImmediate(p);
    }
}

TEST_F(HitchTest, AnotherSearchsOfferIsNeverWithdrawn) {
    Build();
    TestImplement* other = root->AddComponent<TestImplement>();
    // An offer counts as the vehicle's own when both the object and the method match; this one
    // differs in both.
    hud->offer = MethodDelegate(other, &TestImplement::MoveSupport);
    tc->EnterTractor(); // nothing in reach: this vehicle withdraws its own offer only
    // Shows that a withdrawal was really asked for; without it the next check would also pass if
    // the search had not run.
    EXPECT_GT(hud->withdrawals, 0);
    EXPECT_TRUE(hud->offer == MethodDelegate(other, &TestImplement::MoveSupport));
}

TEST_F(HitchTest, EachVehicleTypeOffersOnlyItsOwnKindOfHitchPoint) {
    struct Case {
        VehicleType type;
        std::vector<std::string_view> present;
        std::string_view offered; // empty: nothing
        // The unwanted points come first in a combine's list and in the tractor's last case, so
        // taking simply the first hit would fail. A forage harvester gets nothing even with a
        // cutter in reach.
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
        for (std::string_view tag : c.present)
            points.push_back(Point(tag, InReach()));
        // Clears what the previous case left, the count of withdrawals included, so that the
        // checks below speak for this case alone.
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
        // A search that runs ends in an offer or a withdrawal, so the absence of both shows that
        // it did not run.
        EXPECT_EQ(hud->withdrawals > 0 || Offered(), c.searches) << static_cast<int>(c.type);
        tc->ExitTractor();
        for (GameObject* p : points)
            DestroyImmediate(p);
    }
}

TEST_F(HitchTest, TheSearchPollsEveryHalfSecondWhileEnteredAndEndsWhenLeft) {
    Build();
    tc->EnterTractor();
    EXPECT_EQ(tc->readyObjectToAttach.get(), nullptr);
    // Made after the first pass, so it can be found by a later one only. The two waits of 0.3 s
    // lie on either side of the half second.
    GameObject* p = Point("trailer", InReach());
    Seconds(0.3f);
    EXPECT_EQ(tc->readyObjectToAttach.get(), nullptr); // still waiting
    Seconds(0.3f);
    EXPECT_EQ(tc->readyObjectToAttach.get(), p);
    tc->ExitTractor();
    EXPECT_FALSE(tc->hitch().AttachRoutine().IsRunning());
    tc->EnterTractor(); // resumes after its wait: a pass at once
    EXPECT_TRUE(tc->hitch().AttachRoutine().IsRunning());
}

// An index past the end goes to 0, one below zero to the last object, and an empty list gives 0
// for any value. With two objects 3 becomes 0 and -1 becomes 1, which is the trailer and brings up
// its fill bar.
TEST_F(HitchTest, ActiveAttachedObjectWrapsAndShowsATrailersFillBar) {
    struct Case {
        int objects;
        int value;
        int expected;
    } cases[] = {{2, 3, 0}, {2, -1, 1}, {2, 1, 1}, {0, 3, 0}, {0, -1, 0}};
    Build();
    Hitchable trailer = Object("trailer", VehicleType::Trailer, {5, 1, 5});
    Hitchable plow = Object("implement", VehicleType::Plow, {-5, 1, 5});
    tc->EnterTractor();
    for (const Case& c : cases) {
        tc->attachedObjects.clear();
        if (c.objects == 2)
            tc->attachedObjects = {Handle<GameObject>(plow.hitch), Handle<GameObject>(trailer.hitch)};
        // Flipping the last state means that an equal result has to be set anew: the second and
        // third case both expect the bar, and the third starts with it hidden.
        hud->fillBarShown = !hud->fillBarShown;
        // The counter keeps running over the cases, so the difference is compared: exactly one
        // refresh when the trailer is selected, otherwise none.
        const int fills = trailer.ic->fillUnitChanged;
        tc->SetActiveAttachedObject(c.value);
        EXPECT_EQ(tc->ActiveAttachedObject(), c.expected) << c.objects << " " << c.value;
        const bool onTrailer = c.objects == 2 && c.expected == 1;
        EXPECT_EQ(hud->fillBarShown, onTrailer) << c.objects << " " << c.value;
        EXPECT_EQ(trailer.ic->fillUnitChanged - fills, onTrailer ? 1 : 0);
    }
}

// AssignTargetPart is a toggle. On a free link it connects and fills in the moving parts that have
// no target; on a connected one it lets go and turns the link back to its starting rotation.
TEST_F(HitchTest, TheTopLinkConnectsOnceAndASecondCallReleasesIt) {
    Build();
    GameObject* a = Child(root, "a");
    GameObject* b = Child(root, "b");
    GameObject* own = Child(root, "own");
    topLink->movingParts.resize(2);
    topLink->movingParts[1]._targetPart.Reset(own); // the template's own target stays
    const Quaternion rest = topLink->transform()->localRotation();
    ASSERT_EQ(topLink->StartRot(), rest);

    topLink->AssignTargetPart(a);
    EXPECT_EQ(topLink->targetTransform.get(), a);
    EXPECT_EQ(topLink->movingParts[0]._targetPart.get(), a);
    EXPECT_EQ(topLink->movingParts[1]._targetPart.get(), own);
    // Stands for the link having swung while connected, so that the return to rest can be seen.
    topLink->transform()->SetLocalRotation(Quaternion::Euler(25, 0, 0));

    topLink->AssignTargetPart(b); // releases, whatever the argument
    EXPECT_EQ(topLink->targetTransform.get(), nullptr);
    EXPECT_EQ(topLink->movingParts[0]._targetPart.get(), nullptr);
    EXPECT_EQ(topLink->movingParts[1]._targetPart.get(), own);
    EXPECT_EQ(topLink->transform()->localRotation(), rest);
}

// For half a second the implement is kinematic and moved onto the arm end, so the physics cannot
// work against the move. After that it is a free body again, held by the joint, and the top link
// connects.
TEST_F(HitchTest, AMountedImplementIsBlendedOntoTheArmEndThenTheJointHoldsIt) {
    Build();
    Seconds(1.0f); // settled on its wheels
    Hitchable imp = Object("implement", VehicleType::Seeder, ArmEnd() + Vector3(0, 0, -0.3f));
    // Any crop would do as long as it can be recognised on the HUD, where coupling a seeder shows
    // its seed.
    imp.ic->cropType = CropType::barley;
    GameObject* implTopLink = Child(imp.root, "topLinkPoint", {0, 1.6f, 0.6f});
    imp.ic->topArm.Reset(implTopLink);
    tc->EnterTractor();
    ASSERT_EQ(tc->readyObjectToAttach.get(), imp.hitch);
    hud->offer.Invoke();

    ASSERT_EQ(tc->attachedObjects.size(), 1u);
    EXPECT_EQ(tc->readyObjectToAttach.get(), nullptr);
    EXPECT_TRUE(imp.body->isKinematic());
    EXPECT_EQ(imp.ic->AttachedJoint(), root);
    EXPECT_EQ(imp.ic->moveSupport, 1);
    EXPECT_EQ(imp.ic->stopWork, 1);
    EXPECT_EQ(hud->seed, CropType::barley);
    EXPECT_EQ(hud->workIconUpdates, 1);
    ASSERT_EQ(hud->sounds.size(), 1u);
    EXPECT_LT(Vector3::Distance(hud->sounds[0], tc->attacherJointLow->position()), 1e-4f);
    ASSERT_EQ(tc->hitch().BottomAttacherJoints().size(), 1u);
    // The joint exists from the start of the blend and sits on the implement, not on the vehicle.
    ConfigurableJoint* joint = tc->hitch().BottomAttacherJoints()[0].get();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->gameObject(), imp.root);
    // A mounted implement may not swing sideways, so this axis is locked, whereas a trailer's is
    // limited.
    EXPECT_EQ(joint->angularYMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->axis(), Vector3(1, 0, 0));
    EXPECT_FALSE(tc->hitch().AttachRoutine().IsRunning());

    // The start is 0.3 m away, so about half of that should be left. The bounds are wide, but they
    // rule out both a jump to the end and no movement.
    Seconds(0.25f); // half way
    const float halfWay = Vector3::Distance(imp.hitch->position(), ArmEnd());
    EXPECT_GT(halfWay, 0.05f);
    EXPECT_LT(halfWay, 0.25f);
    EXPECT_EQ(topLink->targetTransform.get(), nullptr);

    // Together 0.55 s, just past the end of the blend.
    Seconds(0.3f);
    EXPECT_FALSE(imp.body->isKinematic());
    EXPECT_EQ(joint->connectedBody(), body);
    EXPECT_LT(Vector3::Distance(imp.hitch->position(), ArmEnd()), 0.02f);
    EXPECT_EQ(topLink->targetTransform.get(), implTopLink);
    // The arms are asked to travel, raising first.
    ASSERT_FALSE(imp.ic->heightChecks.empty());
    EXPECT_FALSE(imp.ic->heightChecks.front());

    // The allowance grows from 2 to 5 cm, as the position is now up to the physics and not to the
    // blend.
    Seconds(1.0f); // on the joint alone now
    EXPECT_LT(Vector3::Distance(imp.hitch->position(), ArmEnd()), 0.05f);
}

TEST_F(HitchTest, UnhitchingAMountedImplementResetsTheArmsAndFreesItsBodyAndTheTopLink) {
    Build();
    Hitchable imp = Object("implement", VehicleType::Plow, ArmEnd() + Vector3(0, 0, -0.3f));
    imp.ic->topArm.Reset(Child(imp.root, "topLinkPoint", {0, 1.6f, 0.6f}));
    imp.ic->heightReached = false;
    tc->EnterTractor();
    hud->offer.Invoke();
    Seconds(1.0f); // coupled, and the arms have travelled
    // Without arms that have moved, the zero angle checked after unhitching would prove nothing.
    ASSERT_NE(tc->arms().RotationAmount(), 0.0f);
    // Starts another movement, so that unhitching also has to stop arms under way and clear the
    // lowering flag.
    tc->LowerBackBottomArms();
    imp.body->SetIsKinematic(true); // as if caught mid-blend: unhitching frees it whatever

    // With nothing ready, Attach takes the path that lets go of the listed implement.
    tc->readyObjectToAttach.Reset(nullptr);
    tc->Attach();
    EXPECT_FALSE(tc->arms().UpdatingJoints());
    EXPECT_FALSE(tc->backBottomArmLower);
    EXPECT_FLOAT_EQ(tc->arms().RotationAmount(), 0.0f);
    EXPECT_EQ(arm->localRotation(), Quaternion::identity());
    EXPECT_FLOAT_EQ(tc->maxMagnitude, tc->SaveMaxMagnitude());
    EXPECT_FALSE(imp.body->isKinematic());
    EXPECT_TRUE(tc->hitch().BottomAttacherJoints().empty());
    EXPECT_EQ(topLink->targetTransform.get(), nullptr);
    EXPECT_TRUE(tc->hitch().AttachRoutine().IsRunning());
    // The list and the joint are the attach button's to clear.
    EXPECT_EQ(tc->attachedObjects.size(), 1u);
}

// Because the top link's call is a toggle, a release sent to a link that is still free would
// connect it. Unhitching has to look at the link's state first.
TEST_F(HitchTest, UnhitchingBeforeTheTopLinkConnectedLeavesItFree) {
    Build();
    Hitchable imp = Object("implement", VehicleType::Plow, ArmEnd() + Vector3(0, 0, -0.3f));
    imp.ic->topArm.Reset(Child(imp.root, "topLinkPoint", {0, 1.6f, 0.6f}));
    tc->EnterTractor();
    hud->offer.Invoke();
    driver.Step(); // the blend has begun; the top link connects only at its end
    ASSERT_EQ(topLink->targetTransform.get(), nullptr);

    tc->readyObjectToAttach.Reset(nullptr);
    tc->Attach();
    EXPECT_EQ(topLink->targetTransform.get(), nullptr) << "a free top link is not connected to the tractor";
}

// A trailer hangs on the vehicle's drawbar by a joint about the upright axis with limited travel,
// so it can swing in turns. Its body is not blended: the joint's anchor on the vehicle moves to
// the drawbar and draws the trailer along.
TEST_F(HitchTest, ATrailerCouplesOnTheDrawbarAndItsPinBlendsOntoTheHitch) {
    Build();
    Seconds(1.0f);
    const Vector3 drawbar = tc->attacherJointLow->position();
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
    EXPECT_EQ(trailer.ic->stopWork, 0);
    // This list holds the joints of mounted objects; a trailer's joint is found on the trailer
    // itself.
    EXPECT_TRUE(tc->hitch().BottomAttacherJoints().empty());
    Seconds(0.6f);
    // Automatic set-up has to be off, or the joint would work out its own anchor and override the
    // blended one.
    EXPECT_FALSE(joint->autoConfigureConnectedAnchor());
    // The anchor is given in the connected body's frame, so the drawbar's world position is
    // converted to the vehicle's frame before comparing.
    EXPECT_LT(Vector3::Distance(joint->connectedAnchor(),
                                root->InverseTransformPoint(tc->attacherJointLow->position())),
              1e-3f);
    Seconds(1.0f);
    EXPECT_LT(Vector3::Distance(trailer.hitch->position(), tc->attacherJointLow->position()), 0.05f);
}

TEST_F(HitchTest, ATrailerWithoutAnImplementIsNotHitchedAndMakesNoSound) {
    Build();
    // A body with a hitch point but no implement component: it has the right tag, yet nothing the
    // vehicle could couple.
    GameObject* body2 = GameObject::Create("cart");
    body2->AddComponent<Rigidbody>();
    GameObject* p = Child(Child(body2, "frame"), "hitch");
    p->SetTag("trailer");
    tc->readyObjectToAttach.Reset(p);
    tc->Attach();
    EXPECT_TRUE(tc->attachedObjects.empty());
    EXPECT_EQ(body2->GetComponent<ConfigurableJoint>(), nullptr);
    EXPECT_TRUE(hud->sounds.empty());
    // The refused object stays ready, as a failed attempt changes nothing.
    EXPECT_EQ(tc->readyObjectToAttach.get(), p);
}

TEST_F(HitchTest, TheHeaderMountRisesAboveTheHeadersMinHeightOrStopsAtTheArmLimit) {
    // Set before Build, so that the front mount is there when the vehicle starts up.
    frontMount = true;
    Build();
    tc->vehicleType = VehicleType::CombineHarvester;
    // Measured in the vehicle's own frame, which keeps the suspension's movement out of the
    // comparison.
    const float restHeight = root->InverseTransformPoint(ArmEnd()).y;
    struct Case {
        float above; // minHeight above the mount's rest height
        bool reachable;
    } cases[] = {{0.05f, true}, {50.0f, false}};
    for (const Case& c : cases) {
        // Brings the arms back to rest, since the first case leaves them raised and the heights
        // are counted from the rest position.
        tc->ResetBottomArmBack();
        Hitchable header =
            Object("cutter", VehicleType::Cutter, ArmEnd() + Vector3(0, 0, 0.3f), {0, 1.0f, -0.7f});
        // The first header needs 5 cm, which the arms can do; the second asks for 50 m, so the
        // raise has to end at the arm's limit.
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
            // Raising lowers the angle towards BottomArmMinRot, so standing exactly on it means
            // the limit was reached, and the reachable case must stay above it.
            EXPECT_FLOAT_EQ(tc->arms().RotationAmount(), tc->arms().BottomArmMinRot());
        }
        // The axis points the other way from that of an implement mounted at the rear.
        EXPECT_EQ(tc->hitch().BottomAttacherJoints().back()->axis(), Vector3(-1, 0, 0));
        DestroyImmediate(header.root);
    }
}

// Runs without the fixture: a bare controller that has not been started, with no HUD and no
// hitched components, must still be able to wrap its index. The value 2 with two objects is added
// here, the first one past the end. The world is made first, as the objects live in it.
TEST(VehicleAttachedIndex, WrapsAroundTheHitchedObjects) {
    World world;
    TractorController* tc = GameObject::Create("tractor")->AddComponent<TractorController>();
    struct Case {
        int count, value, expected;
    };
    const Case cases[] = {{2, 3, 0}, {2, 2, 0}, {2, -1, 1}, {2, 1, 1}, {0, 5, 0}, {0, -1, 0}};
    for (const Case& c : cases) {
        tc->attachedObjects.clear();
        for (int i = 0; i < c.count; ++i)
            tc->attachedObjects.push_back(Handle(GameObject::Create("hitch")));
        tc->SetActiveAttachedObject(c.value);
        EXPECT_EQ(tc->ActiveAttachedObject(), c.expected) << c.count << " " << c.value;
    }
}
