// WorkButtons on the scene controller alone (no scene around it, one stub vehicle): the attach
// button's tints from its settings, and the visibility pass leaving everything as it was while no
// vehicle is active.
#include "tests/game/farm/HubFixture.h"

namespace {

class WorkButtonsTest : public farmtest::HubFixture {
protected:
    // The base set-up runs first because the buttons are hung on its controller.
    void SetUp() override {
        HubFixture::SetUp();
        gc->attachButton.Reset(Button("attachButton"));
        gc->indexButton.Reset(Button("indexButton"));
        gc->workButton.Reset(Button("workButton"));
        gc->changeSeedButton.Reset(Button("changeSeedButton"));
    }
    engine::Color AttachTint() const { return gc->attachButton->GetComponent<engine::Image>()->color(); }
    bool Shown(const engine::Handle<engine::GameObject>& button) const { return button->activeSelf(); }
};

TEST_F(WorkButtonsTest, TheAttachButtonTakesItsTintsFromTheSettings) {
    // The defaults, green for attach and red for detach, are checked before the lines below
    // overwrite them.
    EXPECT_EQ(gc->work().settings.attachColor, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(gc->work().settings.detachColor, (engine::Color{1, 0, 0, 1}));
    // Neither colour equals a default, so a tint fixed in the code would fail.
    const engine::Color hitch{0, 0.5f, 1, 1}, unhitch{1, 0.5f, 0, 1};
    gc->work().settings.attachColor = hitch;
    gc->work().settings.detachColor = unhitch;

    // The pass only needs a delegate that is set; which method it holds does not matter here, as
    // nothing presses the button.
    gc->attachDelegate = MethodDelegate(gc, &GameController::SteerSlider);
    gc->work().VisibilityPass();
    EXPECT_TRUE(Shown(gc->attachButton));
    EXPECT_EQ(AttachTint(), hitch) << "offered: pressing hitches";

    gc->attachDelegate = nullptr;
    vehicle->attachedObjects = {engine::Handle<engine::GameObject>(HitchPoint("trailer"))};
    gc->work().VisibilityPass();
    EXPECT_TRUE(Shown(gc->attachButton));
    EXPECT_EQ(AttachTint(), unhitch) << "hitched, nothing offered: pressing unhitches";
}

// Both an offer and a hitched object are in place, so only the missing vehicle can keep the pass
// and the presses from acting.
TEST_F(WorkButtonsTest, WithoutAnActiveVehicleNoButtonChanges) {
    vehicle->attachedObjects = {engine::Handle<engine::GameObject>(HitchPoint("trailer"))};
    gc->attachDelegate = MethodDelegate(gc, &GameController::SteerSlider);
    // Starting once from all shown and once from all hidden catches a pass that forces either
    // state.
    for (bool shown : {true, false}) {
        for (auto* button : {&gc->attachButton, &gc->indexButton, &gc->workButton, &gc->changeSeedButton})
            (*button)->SetActive(shown);
        // With one vehicle only index 0 is valid; -1 and 1 lie just outside it on either side.
        for (int32_t number : {-1, 1}) {
            gc->activeVehicleNumber = number;
            gc->work().VisibilityPass();
            // The presses must leave things alone too: the offer is neither used up nor cleared,
            // and the work button's checked state does not flip.
            gc->AttachButton();
            gc->IndexButton();
            gc->WorkButton();
            gc->ChangeSeed();
            EXPECT_EQ(Shown(gc->attachButton), shown);
            EXPECT_EQ(Shown(gc->indexButton), shown);
            EXPECT_EQ(Shown(gc->workButton), shown);
            EXPECT_EQ(Shown(gc->changeSeedButton), shown);
            EXPECT_TRUE(gc->attachDelegate) << "the offer waits for a vehicle to take it";
            EXPECT_FALSE(gc->workButtonChecked);
        }
    }
}

} // namespace
