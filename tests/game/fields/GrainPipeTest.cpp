// The combine's unloading pipe: it swings out and back on the button, and while it is out over a
// trailer's load box the tank runs into that trailer at a tenth of the tank a second, losing exactly
// what the trailer gains; a trailer with another crop or without room takes nothing, said once.
#include "UnloadFixture.h"

#include "game/fields/GrainPipe.h"
#include "game/fields/GrainPipeButton.h"
#include "platform/ui/Text.h"

using namespace fieldtest;

namespace {

struct Unloading : UnloadFixture {
    GameObject* combineObject = nullptr;
    TractorController* combine = nullptr;
    GrainPipe* pipe = nullptr;
    GameObject* pipeNode = nullptr;

    void SetUp() override {
        UnloadFixture::SetUp();
        combineObject = GameObject::Create("combine");
        combineObject->SetActive(false);
        combine = combineObject->AddComponent<TractorController>();
        combine->vehicleType = VehicleType::CombineHarvester;
        combine->tankCapacity = 9000;
        // Folded forward along the left side at 4 m; out, the mouth stands 4 m to the left.
        pipeNode = GameObject::Create("UnloadingPipe");
        pipeNode->SetParent(combineObject, false);
        pipeNode->SetLocalPosition({-1, 4, 0});
        GameObject* mouth = GameObject::Create("Mouth");
        mouth->SetParent(pipeNode, false);
        mouth->SetLocalPosition({0, 0, 4});
        pipe = combineObject->AddComponent<GrainPipe>();
        pipe->pipe.Reset(pipeNode->transform());
        pipe->spout.Reset(mouth->transform());
        combineObject->SetActive(true);
        Step();
        // The machine's own drive stays out of it.
        combine->SetEnabled(false);
        combine->isEntered = true;
        // The trailer's box under the mouth once the pipe is out, its top 2 m below the mouth.
        PlaceTrailer({-5, 1.5f, 0});
    }
    void SwingOut() {
        pipe->Toggle();
        Step(static_cast<int>(pipe->swingSeconds * 60) + 2);
    }
};

TEST_F(Unloading, ThePipeSwingsOutToTheSideAndBack) {
    EXPECT_FALSE(pipe->IsOut());
    const Vector3 folded = pipe->SpoutPosition();
    pipe->Toggle();
    Step(10);
    EXPECT_GT(pipe->Opening(), 0.0f);
    EXPECT_LT(pipe->Opening(), 1.0f) << "it takes a while to swing";
    Step(40);
    ASSERT_TRUE(pipe->IsOut());
    const Vector3 out = pipe->SpoutPosition();
    EXPECT_NEAR(out.x, -5.0f, 1e-3f) << "a quarter turn to the left";
    EXPECT_NEAR(out.z, 0.0f, 1e-3f);
    EXPECT_NEAR(folded.z, 4.0f, 1e-3f);
    pipe->Toggle();
    Step(50);
    EXPECT_EQ(pipe->Opening(), 0.0f);
    EXPECT_NEAR(Vector3::Distance(pipe->SpoutPosition(), folded), 0.0f, 1e-3f);
}

// A tenth of the tank a second, whatever the frame rate, and nothing while the pipe still swings.
TEST_F(Unloading, TheGrainRunsAtATenthOfTheTankASecond) {
    Fill(*combine, 9000, CropType::wheat);
    pipe->Toggle();
    Step(30); // halfway out
    EXPECT_EQ(trailer->FillUnit(), 0.0f) << "nothing while it swings";
    Step(10);
    ASSERT_TRUE(pipe->IsOut());
    const float before = trailer->FillUnit();
    Step(120); // two seconds
    EXPECT_NEAR(trailer->FillUnit() - before, 1800.0f, 90.0f) << "within one step of 900 a second";
    EXPECT_TRUE(pipe->flowing());
    EXPECT_EQ(trailer->TrailerCropType(), CropType::wheat);
    EXPECT_EQ(pipe->trailer(), trailer);
    EXPECT_EQ(pipe->FlowStep(0.1f), 90.0f);
}

// What leaves the tank arrives in the trailer, to the unit, step after step, up to whichever of the
// two runs out first: the tank empties whole, a trailer fills to its capacity exactly.
TEST_F(Unloading, WhatLeavesTheTankIsWhatTheTrailerGains) {
    struct Case {
        const char* what;
        float tank, loaded, capacity;
        float tankAfter, trailerAfter;
    };
    const Case cases[] = {
        {"a full tank into an empty trailer", 9000, 0, 12000, 0, 9000},
        {"a few units", 37, 0, 12000, 0, 37},
        {"onto a load of the same crop", 9000, 2500, 12000, 0, 11500},
        {"more than the trailer holds", 9000, 0, 8000, 1000, 8000},
        {"into the last 50 units of room", 9000, 11950, 12000, 8950, 12000},
        {"a step that does not divide the room", 9000, 11955.5f, 12000, 8955.5f, 12000},
    };
    SwingOut();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trailer->fillUnitCapacity = c.capacity;
        Load(c.loaded, CropType::wheat);
        Fill(*combine, c.tank, CropType::wheat);
        const float total = c.tank + c.loaded;
        for (int i = 0; i < 200; ++i) {
            pipe->FlowStep(GrainPipe::stepSeconds);
            ASSERT_EQ(combine->CurrentFillUnit() + trailer->FillUnit(), total) << "after step " << i;
            ASSERT_GE(combine->CurrentFillUnit(), 0.0f);
            ASSERT_LE(trailer->FillUnit(), c.capacity);
        }
        EXPECT_EQ(combine->CurrentFillUnit(), c.tankAfter);
        EXPECT_EQ(trailer->FillUnit(), c.trailerAfter);
        EXPECT_FALSE(pipe->flowing());
    }
}

TEST_F(Unloading, ALoadedTrailerRefusesAnotherCropAndSaysSoOnce) {
    Load(500, CropType::barley);
    Fill(*combine, 4000, CropType::wheat);
    SwingOut();
    Step(120);
    EXPECT_EQ(combine->CurrentFillUnit(), 4000.0f);
    EXPECT_EQ(trailer->FillUnit(), 500.0f);
    EXPECT_EQ(trailer->TrailerCropType(), CropType::barley);
    EXPECT_FALSE(pipe->flowing());
    EXPECT_EQ(ToastsSaying("The trailer holds Barley"), 1);
    // Emptied, the same trailer takes the wheat.
    trailer->SetFillUnit(0);
    Step(30);
    EXPECT_GT(trailer->FillUnit(), 0.0f);
    EXPECT_EQ(trailer->TrailerCropType(), CropType::wheat);
}

TEST_F(Unloading, AFullTrailerStopsTheFlowAndSaysSoOnce) {
    trailer->fillUnitCapacity = 1000;
    Load(800, CropType::wheat);
    Fill(*combine, 4000, CropType::wheat);
    SwingOut();
    Step(180);
    EXPECT_EQ(trailer->FillUnit(), 1000.0f);
    EXPECT_EQ(combine->CurrentFillUnit(), 3800.0f);
    EXPECT_FALSE(pipe->flowing());
    EXPECT_EQ(ToastsSaying("The trailer is full"), 1);
    // Folded and out again over the same full trailer: a new stretch, told again.
    pipe->Toggle();
    Step(50);
    SwingOut();
    Step(10);
    EXPECT_EQ(ToastsSaying("The trailer is full"), 2);
}

// Nothing runs onto the ground: not with the pipe folded or on its way, not with the spout beside the
// box, not while nobody drives the machine.
TEST_F(Unloading, NothingRunsWithThePipeInOrNoTrailerUnderIt) {
    struct Case {
        const char* what;
        bool out;
        Vector3 trailerAt;
        bool entered;
    };
    const Case cases[] = {
        {"pipe folded over the trailer", false, {-1, 1.5f, 4}, true},
        {"pipe out, trailer a metre past the spout's side", true, {-7.1f, 1.5f, 0}, true},
        {"pipe out, trailer ahead of the spout", true, {-5, 1.5f, 2.2f}, true},
        {"pipe out, trailer far below", true, {-5, -8.0f, 0}, true},
        {"pipe out over the trailer, nobody in the machine", true, {-5, 1.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(*combine, 4000, CropType::wheat);
        trailer->SetFillUnit(0);
        combine->isEntered = c.entered;
        if (pipe->Extending() != c.out) pipe->Toggle();
        Step(50);
        PlaceTrailer(c.trailerAt);
        Step(60);
        EXPECT_EQ(combine->CurrentFillUnit(), 4000.0f);
        EXPECT_EQ(trailer->FillUnit(), 0.0f);
        EXPECT_FALSE(pipe->flowing());
    }
}

// The button shows in a combine with grain in its tank, and stays while the pipe is out; it says what
// a tap will do.
TEST_F(Unloading, TheButtonShowsWithGrainOrThePipeOutAndSwingsIt) {
    GameObject* button = GameObject::Create("pipeOpenClose");
    GameObject* label = GameObject::Create("caption");
    label->SetParent(button, false);
    auto* text = label->AddComponent<TextLabel>();
    // On the panel, as the HUD has it: a hidden button runs nothing of its own.
    auto* control = GameObject::Create("panel")->AddComponent<GrainPipeButton>();
    control->button.Reset(button);
    control->caption.Reset(text);
    bool driving = true;
    control->driven = [&]() -> TractorController* { return driving ? combine : nullptr; };
    LocalizeText::keyValuePairs = LocalizeText::ParseINI("text_Unload=Unload\ntext_FoldPipe=Fold Pipe\n");
    Step();
    EXPECT_FALSE(button->activeSelf()) << "an empty tank, the pipe folded";
    Fill(*combine, 10, CropType::wheat);
    Step();
    ASSERT_TRUE(button->activeSelf());
    EXPECT_EQ(text->text(), "Unload");
    control->Press();
    Step(60);
    EXPECT_TRUE(pipe->IsOut());
    EXPECT_EQ(text->text(), "Fold Pipe");
    EXPECT_EQ(combine->CurrentFillUnit(), 0.0f) << "ten units ran into the trailer";
    EXPECT_TRUE(button->activeSelf()) << "empty, but out: it must still fold";
    driving = false;
    Step();
    EXPECT_FALSE(button->activeSelf()) << "on foot";
    driving = true;
    control->Press();
    Step(60);
    EXPECT_FALSE(button->activeSelf());
}

} // namespace
