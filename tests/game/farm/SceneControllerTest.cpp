// Start-up, the driving sliders, vehicle change, the nearest-vehicle search, the attach offer, the back
// key and the night state of the farm's scene controller.
#include "FarmFixture.h"

#include "platform/audio/AudioListener.h"
#include "platform/math/Mathf.h"

#include <cmath>

using namespace farmtest;
using engine::Vector3;

namespace {

// One frame of the accelerate spring-back at 60 frames a second, as the controller computes it.
float AccelerateStep(float v) {
    // Clamp01(2/60) is 1/30, so one step leaves 29/30 of the value: 0.5 becomes 0.48333, then
    // 0.46722. The snap to 0 is not part of the step; the test applies it afterwards.
    return v + (0.0f - v) * engine::Mathf::Clamp01(2.0f * (1.0f / 60.0f));
}

// What the vehicle should receive for a slider value: forward unchanged, reverse times five, so
// -0.2 already asks for -1. Zero takes the second branch and stays 0.
float ExpectedInput(float slider) {
    return slider > 0 ? slider : slider * 5.0f;
}

} // namespace

TEST_F(FarmFixture, CreationPlacesThePlayerAtTheSpawnPointAndCollectsTaggedVehiclesInOrder) {
    Build({{{5, 1, 10}}, {{-5, 1, 10}}, {{0, 1, 20}}});
    ASSERT_TRUE(gc->isWalking);
    ASSERT_NE(Player(), nullptr);
    EXPECT_TRUE(Player()->CompareTag("Player"));
    EXPECT_EQ(Player()->transform()->position(), spawnPoint->position());
    EXPECT_LT(engine::Quaternion::Angle(Player()->transform()->rotation(), spawnPoint->rotation()), 0.01f);
    // An ASSERT, because the loop below indexes three entries. Comparing by index checks the order
    // of the list, not only its members.
    ASSERT_EQ(gc->tractorController.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(gc->tractorController[i].get(), tractors[i]) << i;
}

TEST_F(FarmFixture, StartShowsTheChangeButtonsOnlyWhenThereAreVehicles) {
    struct Case {
        int vehicles;
        bool shown;
    };
    for (Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
        SCOPED_TRACE(c.vehicles);
        Reset();
        std::vector<TractorSpec> specs(static_cast<size_t>(c.vehicles));
        // Ten units apart, so the boxes of neighbouring vehicles do not overlap.
        for (size_t i = 0; i < specs.size(); ++i)
            specs[i].position = {static_cast<float>(10 * i), 1, 10};
        Build(specs);
        Frame();
        EXPECT_EQ(changeButton->activeSelf(), c.shown);
        EXPECT_EQ(secondChangeButton->activeSelf(), c.shown);
    }
}

TEST_F(FarmFixture, TimeRunsFromTheStartOnlyOnTheFarm) {
    struct Case {
        const char* scene;
        float timeScale;
    };
    for (Case c : {Case{"Farming", 1.0f}, Case{"Mission1", 0.0f}}) {
        SCOPED_TRACE(c.scene);
        Reset();
        // 0.5 is neither of the expected results, so start-up has to write the time scale itself
        // in both cases: 1 on the farm, 0 in the mission.
        world->SetTimeScale(0.5f);
        Build({}, c.scene);
        Frame();
        EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
    }
}

TEST_F(FarmFixture, StartSetsTheMasterVolumeFromTheSoundLevel) {
    UseFreshPreferences("scenecontroller_prefs");
    struct Case {
        int stored; // -1: no stored value
        float volume;
    };
    // Each level is worth a tenth, so 8 gives 0.8. A missing key counts as 0.5, while a stored 0
    // must really mute and not be mistaken for a missing value.
    for (Case c : {Case{-1, 0.5f}, Case{8, 0.8f}, Case{0, 0.0f}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored < 0)
            engine::PreferenceStore::DeleteKey("soundLevel");
        else
            engine::PreferenceStore::SetInt("soundLevel", c.stored);
        // 0.3 matches none of the expected volumes, so a start-up that left the volume alone would
        // fail every case.
        engine::AudioListener::SetVolume(0.3f);
        Reset();
        Build({});
        Frame();
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.volume);
    }
}

// Released below full forward the slider springs back at rate 2 per second and snaps to 0 below 0.01;
// released at exactly 1 it stays. The vehicle's input follows every value the slider takes.
TEST_F(FarmFixture, AccelerateSliderSpringsBackUnlessReleasedAtFullForward) {
    Build({{}});
    DriveVehicle(0);
    TractorController* v = tractors[0];
    struct Case {
        float released;
        bool springs;
    };
    // 0.999 shows that only exactly 1 holds, -0.2 covers the reverse side, and 0.005 starts inside
    // the snap range.
    for (Case c :
         {Case{1.0f, false}, Case{0.999f, true}, Case{0.5f, true}, Case{-0.2f, true}, Case{0.005f, true}}) {
        SCOPED_TRACE(c.released);
        // Pressing ends any spring-back, so the value set next is not pulled towards 0 before the
        // release.
        gc->AccelerateSliderDown();
        accelerate->SetValue(c.released);
        EXPECT_FLOAT_EQ(v->VerticalInput(), ExpectedInput(c.released));
        gc->AccelerateSliderUp();
        EXPECT_EQ(gc->resetAccelerate, c.springs);
        if (!c.springs) {
            // Two seconds, longer than the roughly 116 frames in which 0.5 would have returned to
            // 0.
            Frame(120);
            EXPECT_EQ(accelerate->value(), 1.0f);
            EXPECT_EQ(v->VerticalInput(), 1.0f);
            continue;
        }
        float expected = c.released;
        int frames = 0;
        // The model and the controller advance in lockstep and are compared after every frame. The
        // limit of 1000 ends the loop if the flag never clears; the checks for 0 after it then
        // decide.
        while (gc->resetAccelerate && frames < 1000) {
            Frame();
            ++frames;
            expected = AccelerateStep(expected);
            // The snap comes after the step, in the same frame: 0.005 becomes 0.00483 and then 0.
            // Snapping before the step would shift the last frame by one.
            if (std::fabs(expected) < 0.01f) expected = 0.0f;
            ASSERT_FLOAT_EQ(accelerate->value(), expected) << "frame " << frames;
            ASSERT_FLOAT_EQ(v->VerticalInput(), ExpectedInput(expected)) << "frame " << frames;
        }
        EXPECT_EQ(accelerate->value(), 0.0f);
        EXPECT_EQ(v->VerticalInput(), 0.0f);
        // Rate 2 per second: 0.5 needs ln(50) / ln(1 / (1 - 1/30)) ~ 115 frames to fall below 0.01.
        if (c.released == 0.5f) {
            EXPECT_NEAR(frames, 116, 2);
        }
        if (c.released == 0.005f) {
            // Even a value already inside the snap range sets the flag on release, and it is the
            // first frame that brings it to 0.
            EXPECT_EQ(frames, 1);
        }
    }
}

TEST_F(FarmFixture, TheReverseSideOfTheAccelerateSliderIsAmplifiedFiveTimes) {
    Build({{}});
    DriveVehicle(0);
    struct Case {
        float slider;
        float input;
    };
    for (Case c :
         {Case{-0.2f, -1.0f}, Case{-0.1f, -0.5f}, Case{0.0f, 0.0f}, Case{0.3f, 0.3f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.slider);
        // Every case starts from 0.7, a value outside the table, so each one is a real change of
        // the slider, including the move to 0.
        accelerate->SetValue(0.7f);
        accelerate->SetValue(c.slider);
        EXPECT_FLOAT_EQ(tractors[0]->VerticalInput(), c.input);
    }
}

TEST_F(FarmFixture, PressingTheAccelerateSliderDuringSpringBackHoldsItsValue) {
    Build({{}});
    DriveVehicle(0);
    accelerate->SetValue(0.8f);
    gc->AccelerateSliderUp();
    Frame(10);
    // Ten steps leave 0.8 x (29/30)^10, about 0.57, which lies between the two bounds checked
    // below.
    const float held = accelerate->value();
    EXPECT_LT(held, 0.8f);
    EXPECT_GT(held, 0.5f);
    gc->AccelerateSliderDown();
    // Had the spring-back gone on, these 60 frames would have taken 0.57 down to about 0.07. The
    // exact comparison therefore shows that pressing stopped it.
    Frame(60);
    EXPECT_EQ(accelerate->value(), held);
    EXPECT_FLOAT_EQ(tractors[0]->VerticalInput(), held);
}

TEST_F(FarmFixture, SteeringSpringsBackAtRateThreeAndTheVehicleFollowsWithRateFourLag) {
    Build({{}});
    DriveVehicle(0);
    TractorController* v = tractors[0];
    // The length of one frame. The spring-back covers 3k = 1/20 of the way per frame, the
    // vehicle's lag 4k = 1/15.
    const float k = 1.0f / 60.0f;
    gc->SteerSliderDown();
    steering->SetValue(1.0f);
    float slider = 1.0f;
    float h = 0.0f;
    // Held: the slider stays, the vehicle's input closes in on it.
    for (int i = 0; i < 30; ++i) {
        Frame();
        // The input starts at 0 and closes a fifteenth of the remaining gap each frame: 0.0667,
        // 0.1289, and about 0.87 after the 30 frames.
        h = h + (slider - h) * 4.0f * k;
        ASSERT_FLOAT_EQ(v->HorizontalInput(), h) << i;
    }
    EXPECT_EQ(steering->value(), 1.0f);
    gc->SteerSliderUp();
    int frames = 0;
    while (gc->resetSteering && frames < 1000) {
        Frame();
        ++frames;
        // The slider moves and snaps first, and the lag then works with this new value. Swapping
        // the two would leave the expected input one frame behind. From 1 the slider falls by a
        // twentieth per frame and drops under 0.01 after 90 frames.
        slider = slider + (0.0f - slider) * 3.0f * k;
        if (std::fabs(slider) < 0.01f) slider = 0.0f;
        h = h + (slider - h) * 4.0f * k;
        ASSERT_FLOAT_EQ(steering->value(), slider) << frames;
        ASSERT_NEAR(v->HorizontalInput(), h, 1e-6f) << frames;
    }
    EXPECT_EQ(steering->value(), 0.0f);
    EXPECT_GT(std::fabs(v->HorizontalInput()), 0.0f); // the lag trails the snap
    // After 300 more frames only (14/15)^300 of the rest is left, far below the tolerance. The lag
    // has no snap in this model, hence NEAR and not an exact 0.
    Frame(300);
    EXPECT_NEAR(v->HorizontalInput(), 0.0f, 1e-4f);
}

// Steering has no holding position at the end of its travel, unlike the accelerate slider at 1.
// The way back takes about 90 frames, so 240 are plenty.
TEST_F(FarmFixture, SteeringReleasedAtFullLockStillSpringsBack) {
    Build({{}});
    DriveVehicle(0);
    steering->SetValue(-1.0f);
    gc->SteerSliderUp();
    Frame(240);
    EXPECT_EQ(steering->value(), 0.0f);
    EXPECT_FALSE(gc->resetSteering);
}

TEST_F(FarmFixture, WithTimeStoppedTheSpringBacksAndTheSteeringLagStandStill) {
    Build({{}});
    DriveVehicle(0);
    TractorController* v = tractors[0];
    accelerate->SetValue(0.6f);
    gc->AccelerateSliderUp();
    steering->SetValue(0.5f);
    gc->SteerSliderUp();
    // Time stops only after both releases, so both spring-backs are pending. With a frame time of
    // 0 a step adds nothing, which is why the values can be compared exactly.
    world->SetTimeScale(0.0f);
    Frame(60);
    EXPECT_EQ(accelerate->value(), 0.6f);
    EXPECT_EQ(steering->value(), 0.5f);
    // No frame has run since the steering slider moved to 0.5, so the lagging input is still 0 and
    // must stay there.
    EXPECT_EQ(v->HorizontalInput(), 0.0f);
    // The flags have to survive the pause, otherwise the sliders would remain where they are once
    // time runs again.
    EXPECT_TRUE(gc->resetAccelerate);
    EXPECT_TRUE(gc->resetSteering);
    world->SetTimeScale(1.0f);
    Frame();
    EXPECT_LT(accelerate->value(), 0.6f);
    EXPECT_LT(steering->value(), 0.5f);
    EXPECT_GT(v->HorizontalInput(), 0.0f);
}

TEST_F(FarmFixture, TheSpeedReadOutShowsAtLeastTwoDigits) {
    Build({{}});
    DriveVehicle(0);
    struct Case {
        float kph;
        const char* shown;
    };
    // Two digits are a minimum and not a fixed width: 7 is padded to 07, 123 is shown whole.
    for (Case c : {Case{0, "00"}, Case{7, "07"}, Case{20, "20"}, Case{123, "123"}}) {
        tractors[0]->kph = c.kph;
        Frame();
        EXPECT_EQ(gc->kphText->text(), c.shown) << c.kph;
    }
}

TEST_F(FarmFixture, VehicleChangeWalksThroughTheListAndWrapsToTheFirst) {
    Build({{{5, 1, 10}}, {{-5, 1, 10}}, {{0, 1, 20}}});
    Frame();
    // The handle turns false once the walker is destroyed, which a raw pointer could not show.
    engine::Handle<PlayerController> walker = gc->playerController;

    // A snapshot of all isEntered flags in list order. Comparing the whole list catches a vehicle
    // that was not left as well as a wrong one that was entered.
    auto entered = [&] {
        std::vector<bool> e;
        for (TractorController* t : tractors)
            e.push_back(t->isEntered);
        return e;
    };

    gc->ChangeTractor(); // from walking: always the first vehicle
    Frame();
    EXPECT_FALSE(gc->isWalking);
    EXPECT_FALSE(walker);
    EXPECT_TRUE(vehiclePanel->activeSelf());
    EXPECT_FALSE(walkPanel->activeSelf());
    EXPECT_TRUE(exitButton->activeSelf());
    EXPECT_FALSE(enterButton->activeSelf());
    EXPECT_EQ(gc->activeVehicleNumber, 0);
    EXPECT_EQ(entered(), (std::vector<bool>{true, false, false}));

    struct Step {
        int active;
        std::vector<bool> entered;
    };
    // From vehicle 0 the changes lead to 1, 2, back to 0 and on to 1, so the step after the wrap
    // is covered too.
    for (const Step& s : {Step{1, {false, true, false}}, Step{2, {false, false, true}},
                          Step{0, {true, false, false}}, Step{1, {false, true, false}}}) {
        SCOPED_TRACE(s.active);
        // Both controls are moved away from rest first, so that their clearing can be seen. It is
        // checked before the next frame, which means the change itself must clear them and not a
        // spring-back.
        LeaveDrivingControlsSet(0.7f, -0.4f);
        gc->ChangeTractor();
        EXPECT_EQ(gc->activeVehicleNumber, s.active);
        EXPECT_EQ(entered(), s.entered) << "to " << s.active;
        ExpectDrivingControlsCleared();
        Frame();
    }
}

TEST_F(FarmFixture, WithASingleVehicleChangingLeavesAndReentersIt) {
    Build({{}});
    DriveVehicle(0);
    // The next place after 0 in a list of one is 0 again, so index and isEntered look the same
    // whether or not anything happened. Only this input falling from 0.8 to 0 reveals that the
    // vehicle was left.
    tractors[0]->SetVerticalInput(0.8f);
    gc->ChangeTractor();
    EXPECT_EQ(gc->activeVehicleNumber, 0);
    EXPECT_TRUE(tractors[0]->isEntered);
    EXPECT_EQ(tractors[0]->VerticalInput(), 0.0f); // it was parked in between
}

TEST_F(FarmFixture, VehicleChangeWithoutVehiclesDoesNothing) {
    Build({});
    Frame();
    // Leaving the walking state before looking for a vehicle would remove the player with nothing
    // to enter, so the player and the walking panel are both checked.
    gc->ChangeTractor();
    Frame();
    EXPECT_TRUE(gc->isWalking);
    EXPECT_TRUE(Player());
    EXPECT_TRUE(walkPanel->activeSelf());
}

TEST_F(FarmFixture, TheImplementIndexLabelCountsFromOne) {
    Build({{}});
    DriveVehicle(0);
    EXPECT_EQ(gc->activeImplementIndexText->text(), "1/0");
    engine::GameObject* a = engine::GameObject::Create("hitchA");
    engine::GameObject* b = engine::GameObject::Create("hitchB");
    tractors[0]->attachedObjects = {engine::Handle(a), engine::Handle(b)};
    tractors[0]->activeAttachedObject = 1;
    // The two fields were written directly, so the label has to be refreshed by hand. Index 1 of
    // two hitches reads 2/2; with none attached, index 0 reads 1/0.
    gc->UpdateImplementIndexText();
    EXPECT_EQ(gc->activeImplementIndexText->text(), "2/2");
}

// The search measures to each collider's own position, keeps the first strictly nearer one, and only
// looks at colliders tagged "tractor" within 2.5.
TEST_F(FarmFixture, NearestVehicleSearch) {
    struct Case {
        const char* what;
        std::vector<TractorSpec> vehicles;
        bool untaggedBlockerNearby;
        int expected; // index into the vehicles, -1 none
    };
    // In the centre-distance case the long box is centred 3 away but its surface is only 1 away,
    // while the small one is centred 2 away with its surface at 1.8. Measuring to the surface
    // would pick the first; the centre picks the second.
    const std::vector<Case> cases = {
        {"equidistant: the first returned wins", {{{2, 1, 0}}, {{-2, 1, 0}}}, false, 0},
        {"equidistant, built the other way round", {{{-2, 1, 0}}, {{2, 1, 0}}}, false, 0},
        {"the second is nearer", {{{2.2f, 1, 0}}, {{0, 1, 1.8f}}}, false, 1},
        {"centre distance, not the nearest surface",
         {{{0, 1, 3.0f}, {1, 1, 4.0f}}, {{2.0f, 1, 0}, {0.4f, 0.4f, 0.4f}}},
         false,
         1},
        {"out of reach", {{{0, 1, 4.0f}}}, false, -1},
        {"an untagged collider nearer does not count", {{{0, 1, 2.0f}}}, true, 0},
        {"no vehicles at all", {}, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Build(c.vehicles);
        if (c.untaggedBlockerNearby) {
            engine::GameObject* crate = engine::GameObject::Create("crate");
            crate->SetPosition({0, 1, 1});
            crate->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        }
        Frame();
        // Moved after the start-up frame, with the search called directly, so no physics step
        // changes the distances in between.
        Player()->transform()->SetPosition({0, 1, 0});
        gc->VehicleFinder();
        if (c.expected < 0) {
            EXPECT_FALSE(gc->closestTractor);
            EXPECT_FALSE(enterButton->activeSelf());
        } else {
            EXPECT_EQ(gc->closestTractor.get(), tractors[static_cast<size_t>(c.expected)]->gameObject());
            EXPECT_TRUE(enterButton->activeSelf());
        }
    }
}

TEST_F(FarmFixture, TheEnterButtonFollowsTheSearchEveryWalkingFrame) {
    Build({{{0, 1, 20}}});
    Frame(2);
    EXPECT_FALSE(enterButton->activeSelf());
    // 1.5 short of the vehicle and so within reach. The search is not called here; the walking
    // frames have to run it.
    Player()->transform()->SetPosition({0, 1, 18.5f});
    Frame(2);
    EXPECT_TRUE(enterButton->activeSelf());
    EXPECT_EQ(gc->closestTractor.get(), tractors[0]->gameObject());
}

namespace {
// Attach and Other share a signature, so two delegates on one object can differ in the method
// alone. The counter tells which object a call reached.
struct HitchSearch : engine::Component {
    int attached = 0;
    void Attach() { ++attached; }
    void Other() {}
};
} // namespace

TEST_F(FarmFixture, DelegateCheckWithdrawsOnlyTheCallersOwnOffer) {
    Build({});
    HitchSearch* a = engine::GameObject::Create("a")->AddComponent<HitchSearch>();
    HitchSearch* b = engine::GameObject::Create("b")->AddComponent<HitchSearch>();
    struct Case {
        const char* what;
        MethodDelegate check;
        bool isActive;
        bool cleared;
    };
    // An offer goes only when isActive is false and both the object and the method match the
    // stored delegate. Each of the first four cases breaks one of these conditions or more.
    const std::vector<Case> cases = {
        {"another search withdrawing", MethodDelegate(b, &HitchSearch::Attach), false, false},
        {"same target, other operation", MethodDelegate(a, &HitchSearch::Other), false, false},
        {"the owner still offering", MethodDelegate(a, &HitchSearch::Attach), true, false},
        {"another search offering", MethodDelegate(b, &HitchSearch::Attach), true, false},
        {"the owner withdrawing", MethodDelegate(a, &HitchSearch::Attach), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Offered anew for each case, so no case depends on what the one before left behind.
        gc->attachDelegate = MethodDelegate(a, &HitchSearch::Attach);
        gc->DelegateCheck(c.check, c.isActive);
        if (c.cleared) {
            EXPECT_FALSE(gc->attachDelegate);
        } else {
            ASSERT_TRUE(gc->attachDelegate);
            // Calling the delegate proves that it is still a's Attach. Had the check replaced it
            // with the caller's own, a's count would stay 0.
            gc->attachDelegate.Invoke();
            EXPECT_EQ(a->attached, 1);
            a->attached = 0;
        }
    }
    EXPECT_EQ(b->attached, 0);
    // Nothing offered: a withdrawal leaves it empty.
    gc->attachDelegate = nullptr;
    gc->DelegateCheck(MethodDelegate(a, &HitchSearch::Attach), false);
    EXPECT_FALSE(gc->attachDelegate);
}

TEST_F(FarmFixture, TheBackKeyClosesTheStoreResumesOrPauses) {
    struct Case {
        const char* what;
        bool storeOpen, pauseOpen;
        bool storeAfter, pauseAfter;
        float timeScaleAfter;
    };
    const std::vector<Case> cases = {
        {"store open: it closes", true, false, false, false, 1.0f},
        {"store over the pause menu: only the store closes", true, true, false, true, 0.5f},
        {"paused: resumes", false, true, false, false, 1.0f},
        {"playing: pauses", false, false, false, true, 0.0f},
    };
    Build({});
    Frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeMenu->SetActive(c.storeOpen);
        pauseMenu->SetActive(c.pauseOpen);
        // With the store over the pause menu the time scale is 0.5, which neither pausing (0) nor
        // resuming (1) would write. Finding 0.5 afterwards shows that neither ran.
        world->SetTimeScale(c.storeOpen ? (c.pauseOpen ? 0.5f : 1.0f) : (c.pauseOpen ? 0.0f : 1.0f));
        PressKey("Escape");
        EXPECT_EQ(storeMenu->activeSelf(), c.storeAfter);
        EXPECT_EQ(pauseMenu->activeSelf(), c.pauseAfter);
        EXPECT_EQ(engine::Time::timeScale(), c.timeScaleAfter);
    }
}

TEST_F(FarmFixture, NightReachesTheDrivenVehiclesLampsOnEverySet) {
    Build({{}, {{10, 1, 10}}});
    engine::GameObject* lamp0 = engine::GameObject::Create("lamp0");
    engine::GameObject* lamp1 = engine::GameObject::Create("lamp1");
    tractors[0]->lights = {engine::Handle(lamp0)};
    tractors[1]->lights = {engine::Handle(lamp1)};
    // Both lamps start dark, so a lit lamp can only come from the night state.
    lamp0->SetActive(false);
    lamp1->SetActive(false);
    Frame();

    gc->SetIsNight(true); // walking: nobody is told
    EXPECT_TRUE(gc->IsNight());
    EXPECT_FALSE(lamp0->activeSelf());

    DriveVehicle(0); // a vehicle reads the night state itself when entered
    EXPECT_TRUE(lamp0->activeSelf());
    // Put out by hand while it is still night, so that setting the same value again has something
    // to change.
    lamp0->SetActive(false);
    gc->SetIsNight(true); // same value again still reaches the lamps
    EXPECT_TRUE(lamp0->activeSelf());
    gc->SetIsNight(false);
    EXPECT_FALSE(lamp0->activeSelf());
    EXPECT_FALSE(lamp1->activeSelf()); // only the driven vehicle's lamps
    gc->SetIsNight(true);
    EXPECT_FALSE(lamp1->activeSelf());
}

TEST_F(FarmFixture, TheCameraButtonGoesToTheActiveVehicle) {
    Build({{}, {{10, 1, 10}}});
    engine::GameObject* outdoor = engine::GameObject::Create("outdoor");
    engine::GameObject* cab = engine::GameObject::Create("cab");
    // Two cameras are needed: with a single one, stepping on would wrap to the same index and the
    // button would seem to do nothing.
    tractors[1]->cameras = {engine::Handle(outdoor), engine::Handle(cab)};
    DriveVehicle(1);
    const int before = tractors[1]->activeCam;
    gc->ChangeCamerButton();
    EXPECT_NE(tractors[1]->activeCam, before);
    EXPECT_EQ(tractors[0]->activeCam, 0);
}
