// The field's growth on the game clock: a growth pass at every third game hour, none at start (the clock
// restored at any time, a pass hour included), none when the clock is set back; a crop sown in the
// morning ripe about noon the next day; a game saved and loaded growing on at the same game times.
#include "game/farm/CropGrowthClock.h"
#include "game/farm/DayNightManager.h"
#include "game/fields/CropController.h"
#include "game/fields/TerrainCropExpansion.h"
#include "platform/core/Driver.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace engine;

namespace {

TEST(CropGrowthClockTest, PeriodsOfThreeHoursAndTheNextPass) {
    const struct {
        int days, hours;
        int64_t period;
        CropGrowthClock::Time next;
    } cases[] = {
        {0, 0, 0, {0, 3}},  {0, 2, 0, {0, 3}},  {0, 3, 1, {0, 6}}, {0, 6, 2, {0, 9}},    {0, 14, 4, {0, 15}},
        {0, 21, 7, {1, 0}}, {0, 23, 7, {1, 0}}, {1, 0, 8, {1, 3}}, {4, 12, 36, {4, 15}}, {9, 22, 79, {10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.days) + " " + std::to_string(c.hours) + ":00");
        EXPECT_EQ(CropGrowthClock::PeriodOf(c.days, c.hours), c.period);
        EXPECT_EQ(CropGrowthClock::NextPassAfter(c.days, c.hours), c.next);
    }
}

// A small field of one wheat kind with the clock on the Canvas, in a data folder and preference store
// of its own. The clock, once running, moves a game minute every frame.
struct GrowthClockFixture : ::testing::Test {
    std::string folder;
    std::unique_ptr<World> world;
    std::unique_ptr<ManualDriver> driver;
    DayNightManager* clock = nullptr;
    CropGrowthClock* growth = nullptr;
    TerrainCropExpansion* crops = nullptr;
    Template wheat{"GrowthWheat", [] {
                       GameObject* o = GameObject::Create("Wheat");
                       o->SetTag("wheat");
                       GameObject* plant = GameObject::Create("Plant");
                       plant->SetParent(o, false);
                       plant->AddComponent<MeshFilter>();
                       o->AddComponent<CropController>();
                       return o;
                   }};

    GrowthClockFixture() {
        char pattern[] = "/tmp/farm-growthclock-XXXXXX";
        folder = mkdtemp(pattern);
        ApplicationPaths::SetDataFolder(folder);
        PreferenceStore::Open(folder + "/prefs.txt");
        PreferenceStore::DeleteAll();
    }
    ~GrowthClockFixture() override {
        driver.reset();
        world.reset();
        PreferenceStore::Close();
        std::filesystem::remove_all(folder);
    }

    // The game starts: the clock at the stored time (or the scene's 06:30 on day 0), running or held
    // still where the test sets it. The first frame runs every start-up call.
    void Start(bool running) {
        driver.reset();
        world.reset();
        world = std::make_unique<World>();
        driver = std::make_unique<ManualDriver>(*world);
        GameObject* sun = GameObject::Create("SunLight");
        sun->SetParent(GameObject::Create("SunPivot"), false);
        sun->AddComponent<Light>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->SetActive(false);
        clock = canvas->AddComponent<DayNightManager>();
        clock->currentHour = 6;
        clock->currentMinute = 30;
        clock->SetEnabled(running);
        // A held clock starts nowhere but where the test puts it.
        if (!running) clock->LoadTime();
        canvas->SetActive(true);
        GameObject* field = GameObject::Create("Field");
        field->SetActive(false);
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(9);
        data->SetSize({4, 1, 4});
        data->SetAlphamapResolution(8);
        field->AddComponent<Terrain>()->SetTerrainData(data);
        crops = field->AddComponent<TerrainCropExpansion>();
        crops->crop[1] = &wheat;
        growth = field->AddComponent<CropGrowthClock>();
        field->SetActive(true);
        driver->Step();
        // From now on a minute a frame (not on the first frame, which shows the time as restored).
        clock->SetTimeMultiplier(0.0f);
    }
    void StoreClock(int days, int hours, int minutes) {
        PreferenceStore::SetInts({{DayNightManager::kMinutesKey, minutes},
                                  {DayNightManager::kHoursKey, hours},
                                  {DayNightManager::kDaysKey, days}});
    }
    std::string Now() const {
        return "day " + std::to_string(clock->Days()) + " " + std::to_string(clock->Hours()) + ":" +
               std::to_string(clock->Minutes());
    }
};

// Sown at a time of the game, the plant (a fresh one, stage -1) is ripe after its tenth pass: at the
// third hour that many passes on. Sown in the morning, it is ripe about noon the next day.
TEST_F(GrowthClockFixture, ACropSownInTheMorningIsRipeByNoonTheNextDay) {
    const struct {
        int days, hours, minutes; // sown (the game started then)
        int ripeDay, ripeHour;
    } cases[] = {
        {0, 6, 0, 1, 12},   // loaded at a pass hour: that hour's pass is not run again
        {0, 8, 0, 1, 12},   // the farm's morning
        {2, 9, 30, 3, 15},  // just after a pass: 29.5 hours
        {0, 14, 10, 1, 18}, // the afternoon: ripe by the next evening
        {3, 23, 59, 5, 3},  // a minute before midnight's pass
        {1, 2, 59, 2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("sown day " + std::to_string(c.days) + " " + std::to_string(c.hours) + ":" +
                     std::to_string(c.minutes));
        StoreClock(c.days, c.hours, c.minutes);
        Start(true);
        ASSERT_EQ(clock->Hours(), c.hours);
        ASSERT_EQ(clock->Minutes(), c.minutes);
        crops->SetCrops(2, 0, {{1}}, CropType::wheat);
        ASSERT_EQ(crops->CropInfoAt(2, 0)->stage, -1);
        int frames = 0;
        while (crops->CropInfoAt(2, 0)->stage < 9 && frames < 40 * 60) {
            driver->Step();
            ++frames;
        }
        EXPECT_EQ(growth->growthPassesStarted(), 10);
        EXPECT_EQ(clock->Days(), c.ripeDay) << Now();
        EXPECT_EQ(clock->Hours(), c.ripeHour) << Now();
        // Row 0 grows in the pass's first frame: the minute it starts.
        EXPECT_EQ(clock->Minutes(), 0) << Now();
    }
}

// Saved at 14:10 and loaded, the game grows next at 15:00, as it would have played on: not at once,
// not late. Loaded at a pass hour (15:00), that pass is not run twice.
TEST_F(GrowthClockFixture, ASavedGameGrowsOnAtTheSameGameTimes) {
    StoreClock(0, 13, 50);
    Start(true);
    driver->Step(20);
    ASSERT_EQ(clock->Hours(), 14);
    ASSERT_EQ(clock->Minutes(), 10);
    ASSERT_TRUE(clock->SaveTime());
    EXPECT_EQ(growth->growthPassesStarted(), 0);

    Start(true);
    ASSERT_EQ(clock->Hours(), 14);
    ASSERT_EQ(clock->Minutes(), 10);
    CropGrowthClock::Time next;
    ASSERT_TRUE(growth->NextPass(next));
    EXPECT_EQ(next, (CropGrowthClock::Time{0, 15}));
    for (int minute = 11; minute < 60; ++minute) {
        driver->Step();
        ASSERT_EQ(growth->growthPassesStarted(), 0) << Now();
    }
    driver->Step();
    ASSERT_EQ(clock->Hours(), 15);
    ASSERT_EQ(clock->Minutes(), 0);
    EXPECT_EQ(growth->growthPassesStarted(), 1) << "the 15:00 pass, on the minute";
    ASSERT_TRUE(clock->SaveTime());

    // Loaded at 15:00, a crop at stage 4 on the field: no second 15:00 pass; the next at 18:00.
    Start(true);
    crops->CreateCropObject(1, 1, 4, CropType::wheat);
    ASSERT_EQ(clock->Hours(), 15);
    ASSERT_TRUE(growth->NextPass(next));
    EXPECT_EQ(next, (CropGrowthClock::Time{0, 18}));
    driver->Step(3 * 60 - 1);
    EXPECT_EQ(growth->growthPassesStarted(), 0) << Now();
    EXPECT_EQ(crops->CropInfoAt(1, 1)->stage, 4) << "the restored crop grew twice";
    driver->Step();
    EXPECT_EQ(growth->growthPassesStarted(), 1) << Now();
    driver->Step(); // the pass reaches row 1 in its second frame
    EXPECT_EQ(crops->CropInfoAt(1, 1)->stage, 5);
}

// Set by hand (a held clock): a pass each time the clock enters a new period, none when it stays in
// one or is set back (a new game counts on from where it is).
TEST_F(GrowthClockFixture, OnePassEachNewPeriodNoneWhenSetBack) {
    StoreClock(3, 14, 0);
    Start(false);
    driver->Step(2);
    EXPECT_EQ(growth->growthPassesStarted(), 0) << "a game restored in the afternoon had its 12:00 pass";
    const struct {
        int days, hours, passes;
    } steps[] = {{3, 14, 0}, {3, 15, 1}, {3, 17, 1}, {3, 18, 2}, {3, 23, 3}, {4, 0, 4},
                 {4, 2, 4},  {4, 3, 5},  {0, 6, 5},  {0, 8, 5},  {0, 9, 6},  {0, 10, 6}};
    for (const auto& s : steps) {
        clock->SetDays(s.days);
        clock->SetHours(s.hours);
        driver->Step();
        EXPECT_EQ(growth->growthPassesStarted(), s.passes) << "day " << s.days << " " << s.hours << ":00";
    }
}

} // namespace
