// The field's morning growth: one growth pass when the clock reaches 06:00 of a new day, none at start
// (the clock restored at any hour), none when the clock is set back.
#include "game/farm/CropGrowthDay.h"
#include "game/farm/DayNightManager.h"
#include "game/fields/TerrainCropExpansion.h"
#include "platform/core/Driver.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;

namespace {

TEST(CropGrowthDayTest, MorningsCountFromSixOClock) {
    // From 06:00 on the expected index is the day number, before it one less: day 1 at 05:00 still
    // belongs to morning 0, and day 0 before six gives -1, so the index must be signed.
    const struct {
        int days, hours;
        int64_t morning;
    } cases[] = {{0, 0, -1}, {0, 5, -1}, {0, 6, 0}, {0, 23, 0}, {1, 5, 0}, {1, 6, 1}, {7, 12, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(CropGrowthDay::MorningOf(c.days, c.hours), c.morning) << c.days << " " << c.hours;
}

struct GrowthDayFixture : ::testing::Test {
    std::string folder;
    std::unique_ptr<World> world;
    std::unique_ptr<ManualDriver> driver;
    DayNightManager* clock = nullptr;
    CropGrowthDay* growth = nullptr;

    GrowthDayFixture() {
        // mkdtemp writes the unique name over the X's in place, so the pattern must be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/farm-growthday-XXXXXX";
        folder = mkdtemp(pattern);
        ApplicationPaths::SetDataFolder(folder);
        world = std::make_unique<World>();
        driver = std::make_unique<ManualDriver>(*world);
    }
    ~GrowthDayFixture() override {
        // The driver was built on the world and goes before it. The folder goes last, when nothing
        // of the world is left to use it.
        driver.reset();
        world.reset();
        std::filesystem::remove_all(folder);
    }

    // The clock stands still (disabled) where the test sets it.
    void Build(int days, int hours) {
        GameObject* canvas = GameObject::Create("Canvas");
        // The canvas sleeps until day and hour are set, so whatever runs on activation finds the
        // intended time.
        canvas->SetActive(false);
        clock = canvas->AddComponent<DayNightManager>();
        clock->SetEnabled(false);
        clock->SetDays(days);
        clock->SetHours(hours);
        canvas->SetActive(true);
        GameObject* field = GameObject::Create("Field");
        field->SetActive(false);
        auto data = std::make_shared<TerrainData>();
        data->SetHeightmapResolution(9);
        data->SetSize({4, 1, 4});
        data->SetAlphamapResolution(8);
        field->AddComponent<Terrain>()->SetTerrainData(data);
        field->AddComponent<TerrainCropExpansion>();
        growth = field->AddComponent<CropGrowthDay>();
        field->SetActive(true);
    }
};

TEST_F(GrowthDayFixture, OnePassEachNewMorning) {
    Build(3, 14);
    driver->Step(3);
    EXPECT_EQ(growth->growthPassesStarted(), 0) << "a game restored in the afternoon had its morning";
    const struct {
        // The counts are running totals. Going back from day 5 to day 0 adds none but moves the
        // reference too: day 1 at 06:00 then counts as new, although day 5 has already grown.
        int days, hours, passes;
    } steps[] = {{3, 23, 0}, {4, 0, 0}, {4, 5, 0}, {4, 6, 1}, {4, 7, 1},
                 {5, 6, 2},  {5, 6, 2}, {0, 6, 2}, {0, 8, 2}, {1, 6, 3}};
    for (const auto& s : steps) {
        // Between the two setters the clock can show a mixed time, such as day 4 at 23:00 on the
        // way to 4, 0. Growth must judge only the finished pair, in the step.
        clock->SetDays(s.days);
        clock->SetHours(s.hours);
        driver->Step();
        EXPECT_EQ(growth->growthPassesStarted(), s.passes) << "day " << s.days << " " << s.hours << ":00";
    }
}

TEST_F(GrowthDayFixture, RestoredBeforeSixGrowsThatMorning) {
    // Day 2 at 04:00 is still morning 1, so moving to 06:00 reaches morning 2 and starts one pass.
    Build(2, 4);
    driver->Step(2);
    clock->SetHours(6);
    driver->Step();
    EXPECT_EQ(growth->growthPassesStarted(), 1);
}

} // namespace
