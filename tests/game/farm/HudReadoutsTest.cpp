// HudReadouts on the scene controller alone (no scene around it): the speed read-out's digits, the
// implement index of the active vehicle, and the work icon's tints from its settings.
#include "tests/game/farm/HubFixture.h"

#include "game/specializations/CustomColors.h"

namespace {

class HudReadoutsTest : public farmtest::HubFixture {};

TEST_F(HudReadoutsTest, TheSpeedReadOutRoundsToAtLeastTwoDigits) {
    gc->kphText.Reset(Label("kphText"));
    struct Case {
        float kph;
        const char* shown;
    };
    for (Case c : {Case{0, "00"}, Case{0.4f, "00"}, Case{7.4f, "07"}, Case{9.5f, "10"}, Case{42, "42"},
                   Case{130, "130"}}) {
        vehicle->kph = c.kph;
        gc->hud().UpdateSpeedText(*vehicle);
        EXPECT_EQ(gc->kphText->text(), c.shown) << c.kph;
    }
}

TEST_F(HudReadoutsTest, TheImplementIndexCountsTheActiveVehiclesHitchedObjects) {
    engine::UIText* label = Label("activeImplementIndexText");
    gc->activeImplementIndexText.Reset(label);
    struct Case {
        int hitched;
        int active;
        const char* shown;
    };
    for (Case c : {Case{0, 0, "1/0"}, Case{1, 0, "1/1"}, Case{3, 2, "3/3"}}) {
        vehicle->attachedObjects.clear();
        for (int i = 0; i < c.hitched; ++i)
            vehicle->attachedObjects.emplace_back(HitchPoint("implement"));
        vehicle->activeAttachedObject = c.active;
        gc->hud().UpdateImplementIndexText();
        EXPECT_EQ(label->text(), c.shown);
    }
    // Without a valid active vehicle the label keeps what it showed.
    gc->activeVehicleNumber = 1;
    gc->hud().UpdateImplementIndexText();
    EXPECT_EQ(label->text(), "3/3");
}

TEST_F(HudReadoutsTest, TheWorkIconTakesItsTintsFromTheSettings) {
    engine::Image* icon = Icon("workIcon");
    gc->workIcon.Reset(icon);
    EXPECT_EQ(gc->hud().settings.working, CustomColors::orange);
    EXPECT_EQ(gc->hud().settings.workIdle, engine::Color::white());
    const engine::Color idle{0.5f, 0.5f, 0.5f, 1}, busy{0, 0, 1, 1};
    gc->hud().settings.workIdle = idle;
    gc->hud().settings.working = busy;
    for (bool working : {true, false, true}) {
        gc->workButtonChecked = working;
        gc->UpdateWorkIcon();
        EXPECT_EQ(icon->color(), working ? busy : idle);
    }
}

} // namespace
