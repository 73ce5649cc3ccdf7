// The hitch marker: which hitch and which point it measures for the offer the attach button holds, the
// bearing in the driven vehicle's frame, the distance label, and when it hides.
#include "tests/game/farm/FarmFixture.h"
#include "tests/support/StandInImplement.h"

#include "content/farm/HitchMarker.h"
#include "game/vehicles/AttacherJoint.h"
#include "platform/physics/BoxCollider.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include <functional>

using namespace farmtest;
using engine::GameObject;
using engine::Vector3;
using farming::HitchMarker;

namespace {

using farmtest::StandInImplement;

// Only the yaw turns between cases, so each row checks that the bearing follows the vehicle's
// heading and not the world's axes. At yaw 90 the vehicle faces +x and has -z on its right:
// towards {1, 0, 0} is 0, dead ahead, and towards {0, 0, -1} is 90.
TEST(HitchMarkerBearing, IsMeasuredInTheVehiclesFrameClockwiseFromAhead) {
    struct Case {
        float vehicleYaw;
        Vector3 towards; // world direction from the hitch to the point
        float bearing;
    };
    // Height plays no part in the bearing: {1, 0.5, 1} gives 45, just as {1, 0, 1} would, and a
    // point straight above, with no horizontal offset at all, has to give 0.
    const Case cases[] = {
        {0, {0, 0, 1}, 0},     {0, {1, 0, 0}, 90}, {0, {-1, 0, 0}, -90},
        {0, {0, 0, -1}, 180},  {90, {1, 0, 0}, 0}, {90, {0, 0, -1}, 90},
        {-90, {1, 0, 0}, 180}, {0, {0, 1, 0}, 0}, // straight above
        {0, {1, 0.5f, 1}, 45},
    };
    engine::World world;
    GameObject* vehicle = GameObject::Create("vehicle");
    // Away from the vehicle's own origin, so a bearing taken from the vehicle's position instead
    // of from the hitch would come out wrong.
    const Vector3 hitch{3, 1, -2};
    for (const Case& c : cases) {
        vehicle->SetRotation(engine::Quaternion::Euler(0, c.vehicleYaw, 0));
        const float b = HitchMarker::Bearing(*vehicle->transform(), hitch, hitch + c.towards);
        // Straight behind may come out as either end of the range.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(b, c.bearing), 0.0f, 1e-3f) << c.vehicleYaw << " " << b;
    }
}

// The label rounds to the nearest tenth and does not cut off: 0.96 becomes "1.0 m" where cutting
// would give "0.9 m", and 0.04 still reads "0.0 m".
TEST(HitchMarkerLabel, ShowsTenthsOfAMetre) {
    struct Case {
        float metres;
        const char* label;
    };
    for (Case c : {Case{0, "0.0 m"}, Case{0.8f, "0.8 m"}, Case{0.04f, "0.0 m"}, Case{0.96f, "1.0 m"},
                   Case{12.34f, "12.3 m"}})
        EXPECT_EQ(HitchMarker::DistanceLabel(c.metres), c.label);
}

// One driven tractor with two hitches, and a marker wired by hand to a box, arrow and label made
// here. Tests set up an offer, run a frame and read the result off those three.
class HitchMarkerFixture : public FarmFixture {
protected:
    void SetUp() override {
        FarmFixture::SetUp();
        Build({TractorSpec{}});
        tractor = tractors[0];
        // A vehicle whose own search never runs: the offers below are set by hand and must stand.
        tractor->vehicleType = VehicleType::ForageHarvester;
        // The hitches differ in height and in distance behind, so measuring from the wrong one
        // shows. A point 0.5 m right of and 0.5 m behind the low hitch lies level with the back
        // one along the vehicle, and the arrow would turn -90 instead of -135.
        tractor->attacherJointLow.Reset(Child(tractor->gameObject(), "low", {0, 0, -1})->transform());
        tractor->attacherJointBack.Reset(Child(tractor->gameObject(), "back", {0, 0.5f, -1.5f})->transform());

        box = engine::UIFactory::CreateRect(vehiclePanel, "hitchMarker", {0.5f, 1}, {0, -200}, {200, 80})
                  ->gameObject();
        arrow = engine::UIFactory::CreateImage(box, "arrow", {0, 0.5f}, {40, 0}, {60, 60},
                                               engine::Color::white());
        label = engine::UIFactory::CreateLabel(box, "label", "", {1, 0.5f}, {-60, 0}, {120, 60}, 30);
        // The component sits on the panel, not on the box it shows and hides, so switching the box
        // off does not switch off the marker itself.
        marker = vehiclePanel->AddComponent<HitchMarker>();
        marker->gameController.Reset(gc);
        marker->marker.Reset(box);
        marker->arrow.Reset(arrow->transform());
        marker->distanceText.Reset(label);
        // Starts hidden, so a box found active in a test was switched on by the marker.
        box->SetActive(false);
        DriveVehicle(0);
    }

    // The position is set after parenting and is local: the child keeps this offset from its
    // parent wherever the parent is moved later.
    static GameObject* Child(GameObject* parent, const char* name, Vector3 local) {
        GameObject* o = GameObject::Create(name);
        o->SetParent(parent, false);
        o->SetLocalPosition(local);
        return o;
    }
    // A loose object placed in world space. The tag is what tells a trailer's point from an
    // implement's.
    GameObject* Point(const char* name, const char* tag, Vector3 at) {
        GameObject* o = GameObject::Create(name);
        o->SetTag(tag);
        o->SetPosition(at);
        return o;
    }
    // The arrow's turn on the screen, degrees (counter-clockwise positive).
    float ArrowTurn() const { return engine::Mathf::WrapAngle180(arrow->transform()->localEulerAngles().z); }

    TractorController* tractor = nullptr;
    GameObject* box = nullptr;
    engine::Image* arrow = nullptr;
    engine::TextLabel* label = nullptr;
    HitchMarker* marker = nullptr;
};

// The offered point's tag picks the hitch: both trailer tags go with the low one, the implement
// tag with the back one. The offset of 0.5 m each way is 0.707 m long, hence "0.7 m". Its bearing
// is 135 clockwise, which is -135 as a screen turn, where counter-clockwise is positive.
TEST_F(HitchMarkerFixture, MeasuresFromTheHitchThatWouldTakeTheOfferedPoint) {
    const Vector3 low = tractor->attacherJointLow->position();
    const Vector3 back = tractor->attacherJointBack->position();
    struct Case {
        const char* tag;
        Vector3 from;
    };
    for (Case c : {Case{"trailer", low}, Case{"trailerLow", low}, Case{"implement", back}}) {
        SCOPED_TRACE(c.tag);
        // Half a metre behind and half a metre to the vehicle's right of that hitch.
        GameObject* point = Point("offered", c.tag, c.from + Vector3{0.5f, 0, -0.5f});
        // An offer has two halves, and the marker needs both: the delegate says whose hitch is
        // offering, and that hitch's ready object is the point to measure to.
        tractor->readyObjectToAttach.Reset(point);
        gc->attachDelegate = MethodDelegate(tractor, &TractorController::Attach);
        Frame();
        EXPECT_TRUE(box->activeSelf());
        EXPECT_EQ(label->text(), "0.7 m");
        EXPECT_NEAR(ArrowTurn(), -135.0f, 0.01f) << "behind on the right is turned clockwise";
        engine::DestroyImmediate(point);
    }
}

// The rear point is 4.5 m behind the tractor's low hitch, so measuring from the tractor would read
// about 4.6 m, not the 1.0 m between the rear hitch and the next trailer.
TEST_F(HitchMarkerFixture, ARearHitchsOfferIsMeasuredFromThatRearHitch) {
    GameObject* trailer = GameObject::Create("trailer");
    trailer->SetPosition(tractor->transform()->position() + Vector3{0, 0, -4});
    GameObject* hitch = Child(trailer, "hitch", {0, 0, 1.5f});
    GameObject* rearPoint = Child(trailer, "rear", {0, 0, -1.5f});
    auto* rear = trailer->AddComponent<AttacherJoint>();
    rear->attacherJoint.Reset(rearPoint->transform());
    // The attached list gets the trailer's front hitch point, a child, while the AttacherJoint
    // making the offer sits on the trailer's root.
    tractor->attachedObjects.emplace_back(hitch);
    GameObject* next = Point("next", "trailer", rearPoint->transform()->position() + Vector3{-1, 0, 0});
    rear->readyObjectToAttach.Reset(next);
    gc->attachDelegate = MethodDelegate(rear, &AttacherJoint::Attach);
    Frame();
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(label->text(), "1.0 m");
    EXPECT_NEAR(ArrowTurn(), 90.0f, 0.01f) << "to the left";
}

TEST_F(HitchMarkerFixture, HidesWithoutAnOfferItCanMeasureAndWhileWalking) {
    GameObject* point =
        Point("offered", "trailer", tractor->attacherJointLow->position() + Vector3{0, 0, -0.5f});
    tractor->readyObjectToAttach.Reset(point);
    gc->attachDelegate = MethodDelegate(tractor, &TractorController::Attach);
    Frame();
    ASSERT_TRUE(box->activeSelf());

    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // Each case breaks one part of a working offer and leaves the rest. In the second the ready
    // point is still set, but the delegate belongs to the game controller, which has no hitch to
    // measure from.
    const Case cases[] = {
        {"offer withdrawn", [this] { gc->attachDelegate = nullptr; }},
        {"an offer of something else",
         [this] { gc->attachDelegate = MethodDelegate(gc, &GameController::SteerSlider); }},
        {"no ready point", [this] { tractor->readyObjectToAttach.Reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        Frame();
        EXPECT_FALSE(box->activeSelf());
        // Mends the offer and checks that the marker is back, so the next case's hiding can only
        // come from its own change.
        tractor->readyObjectToAttach.Reset(point);
        gc->attachDelegate = MethodDelegate(tractor, &TractorController::Attach);
        Frame();
        ASSERT_TRUE(box->activeSelf());
    }
    gc->ExitTractor();
    EXPECT_FALSE(gc->vehicleControlPanel->activeInHierarchy()) << "the marker leaves with the driving panel";
}

// Nothing offered yet, a trailer in sight: the arrow points the way to its drawbar from the hitch that
// would take it, as far off as 15 m, and follows it; the marker goes once it is out of sight, hitched
// elsewhere.
TEST_F(HitchMarkerFixture, WithNothingOfferedItPointsTheWayToAFreeTrailerInSight) {
    // Undoes the fixture's choice of vehicle type, since here the tractor's own search may run and
    // is expected to find nothing at 8 m.
    tractor->vehicleType = VehicleType::Tractor;
    const Vector3 low = tractor->attacherJointLow->position();
    GameObject* trailer = GameObject::Create("trailer");
    auto* ic = trailer->AddComponent<StandInImplement>();
    // The eye is 2 m ahead of the trailer's root and two levels below it, so the implement
    // component is not on the tagged object or its direct parent.
    GameObject* point = Child(Child(trailer, "frame", {0, 0, 0}), "drawbarEye", {0, 0, 2});
    point->SetTag("trailer");
    point->AddComponent<engine::BoxCollider>()->SetSize({0.12f, 0.12f, 0.12f});
    // Takes the world position wanted for the eye, hence the 2 m taken off for the root. It runs a
    // little longer than the cue interval so that the marker has had time to look again.
    auto standAt = [&](Vector3 eye) {
        trailer->SetPosition(eye - Vector3{0, 0, 2});
        driver.Run(HitchMarker::kCueInterval + 0.05f);
    };

    standAt(low + Vector3{0, 0, -8});
    ASSERT_FALSE(gc->attachDelegate) << "far beyond the search's reach";
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(label->text(), "8.0 m");
    EXPECT_NEAR(std::abs(ArrowTurn()), 180.0f, 0.5f) << "straight behind";

    // 6 m left and 6 m behind is 8.49 m, shown as "8.5 m", at a bearing of -135, so the arrow
    // turns +135.
    standAt(low + Vector3{-6, 0, -6});
    EXPECT_TRUE(box->activeSelf());
    EXPECT_EQ(label->text(), "8.5 m");
    EXPECT_NEAR(ArrowTurn(), 135.0f, 0.5f) << "behind on the left is turned counter-clockwise";

    // 14.5 m and 16 m lie on either side of the 15 m limit.
    standAt(low + Vector3{0, 0, -14.5f});
    EXPECT_TRUE(box->activeSelf()) << "still in sight";
    standAt(low + Vector3{0, 0, -16});
    EXPECT_FALSE(box->activeSelf()) << "out of sight";

    // Back in sight first, so that the hiding below is due to the hitching and not to the
    // distance.
    standAt(low + Vector3{0, 0, -5});
    ASSERT_TRUE(box->activeSelf());
    ic->Hitched(true);
    // One Frame() and not a full cue interval: a trailer taken elsewhere must drop out without
    // waiting for the next look round.
    Frame();
    EXPECT_FALSE(box->activeSelf()) << "hitched to something else, it is no longer there to take";
}

} // namespace
