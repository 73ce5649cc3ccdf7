// What entering a vehicle tells the scene controller: lamps by the time of day, and the fill bar for
// a harvester's own tank.
#include "VehicleFixture.h"

#include "game/farm/GameController.h"
#include "platform/render/Material.h"

using namespace engine;

// Runs the vehicle against a real GameController; the canvas exists before a test calls Build, so
// the vehicle can find its HUD there.
struct EnterHudTest : VehicleFixture {
    GameController* gc = nullptr;
    GameObject* fillBar = nullptr;

    void SetUp() override {
        GameObject* canvas = GameObject::Create("Canvas");
        // Kept inactive until the fill bar is assigned, so the controller wakes with that
        // reference already set.
        canvas->SetActive(false);
        gc = canvas->AddComponent<GameController>();
        fillBar = GameObject::Create("fillVolumeBar");
        fillBar->SetParent(canvas, false);
        gc->fillVolumeBar.Reset(fillBar);
        canvas->SetActive(true);
    }
};

TEST_F(EnterHudTest, EnteringAtNightSwitchesTheLampsOn) {
    struct Case {
        bool night;
        float glow;
    };
    // Night comes first, so the day case also shows that a glow of 200 does not linger into the
    // next entry.
    const Case cases[] = {{true, 200.0f}, {false, 0.0f}};
    Ground();
    Build();
    ASSERT_EQ(tc->presentation().Hud(), gc);
    for (const Case& c : cases) {
        gc->isNight = c.night;
        tc->EnterTractor();
        EXPECT_EQ(lamp->activeSelf(), c.night);
        EXPECT_FLOAT_EQ(lampGlass->material()->GetColor("_Emission").r, c.glow);
        tc->ExitTractor();
        EXPECT_FALSE(lamp->activeSelf());
    }
}

TEST_F(EnterHudTest, HarvesterWithoutHeaderShowsItsTankAndATractorHidesTheBar) {
    struct Case {
        VehicleType type;
        bool barShown;
    };
    const Case cases[] = {{VehicleType::CombineHarvester, true},
                          {VehicleType::Tractor, false},
                          {VehicleType::ForageHarvester, false}};
    Ground();
    Build();
    // All three types get the same capacity, leaving the vehicle type alone to decide whether the
    // bar shows.
    tc->tankCapacity = 100.0f;
    for (const Case& c : cases) {
        tc->vehicleType = c.type;
        // Starts the bar in the opposite state, hidden for the combine and shown for the others,
        // so entering must actually switch it.
        fillBar->SetActive(!c.barShown);
        tc->EnterTractor();
        EXPECT_EQ(fillBar->activeSelf(), c.barShown) << static_cast<int>(c.type);
        tc->ExitTractor();
    }
}
