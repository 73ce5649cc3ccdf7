// The settings table: a stored value the picker could not have chosen reads as missing.
#include "game/frontend/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <optional>

namespace {

// Gives each test an empty preference store in a temporary file. The process id in the file name
// keeps test processes running side by side from sharing one.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ =
            std::filesystem::temp_directory_path() / ("farm-settings-" + std::to_string(::getpid()) + ".txt");
        // Tests in one process use the same path, so a file left behind would otherwise supply
        // stored values to the next test.
        std::filesystem::remove(path_);
        engine::PreferenceStore::Open(path_.string());
        // The settings remember across calls which bad values were already reported, and the log
        // keeps recent entries. Both are cleared so that Warnings counts from zero.
        GameSettings::ResetForTesting();
        engine::Log::ClearRecent();
    }
    void TearDown() override {
        engine::PreferenceStore::Close();
        std::filesystem::remove(path_);
        GameSettings::ResetForTesting();
    }
    // Counts recent entries at warning level that contain the text; other levels are ignored even
    // if they match.
    static int Warnings(std::string_view text) {
        int n = 0;
        for (const engine::LogEntry& e : engine::Log::Recent())
            if (e.level == engine::LogLevel::Warning && e.message.find(text) != std::string::npos) ++n;
        return n;
    }
    std::filesystem::path path_;
};

TEST_F(GameSettingsTest, EachKeyTakesWhatItsPickerOffersAndNothingElse) {
    struct Case {
        Setting setting;
        const char* key;
        int defaultValue, minValue, maxValue;
    };
    const Case cases[] = {
        {Setting::GraphicProfile, "graphicProfile", 3, 1, 5},
        {Setting::ViewDistance, "viewDistance", 7, 1, 15},
        {Setting::ShadowsOnOff, "shadowsOnOff", 1, 0, 1},
        {Setting::ShadowDistance, "shadowDistance", 15, 5, 60},
        {Setting::SoundLevel, "soundLevel", 5, 0, 10},
        {Setting::FullScreen, "fullScreen", 0, 0, 1},
        {Setting::GuideStep, "guideStep", 0, 0, 8},
        {Setting::MissionsDone, "missionsDone", 0, 0, 0xFFFF},
    };
    // Ties this table to the real one: adding a setting without a case here fails the test.
    ASSERT_EQ(GameSettings::All().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GameSettings::Info(c.setting).key, c.key);
        engine::PreferenceStore::DeleteKey(c.key);
        EXPECT_EQ(GameSettings::Read(c.setting), c.defaultValue) << "missing";
        struct Stored {
            int value;
            int reads;
        };
        // Both ends of the range, one step beyond each, and the extremes of int. For viewDistance,
        // 1 and 15 read back as stored, while 0, 16, INT_MIN and INT_MAX all read as 7.
        const Stored stored[] = {
            {c.minValue, c.minValue},         {c.maxValue, c.maxValue},  {c.minValue - 1, c.defaultValue},
            {c.maxValue + 1, c.defaultValue}, {INT_MIN, c.defaultValue}, {INT_MAX, c.defaultValue},
        };
        for (const Stored& s : stored) {
            engine::PreferenceStore::SetInt(c.key, s.value);
            EXPECT_EQ(GameSettings::Read(c.setting), s.reads) << "stored " << s.value;
        }
        // Writing goes through the same table: what the picker cannot choose is not stored.
        EXPECT_TRUE(GameSettings::Write(c.setting, c.maxValue));
        // A refused write must also leave the earlier value in place: soundLevel stays at 10 after
        // 11 is turned down.
        EXPECT_FALSE(GameSettings::Write(c.setting, c.maxValue + 1));
        EXPECT_EQ(engine::PreferenceStore::GetInt(c.key), c.maxValue);
    }
}

// Each step of view distance is worth 100, so 3 gives 300, and the rejected 0 falls back to 7 and
// gives 700. Likewise a sound level of -4 reads as 5 out of 10, a volume of 0.5.
TEST_F(GameSettingsTest, ViewDistanceZeroGivesTheDefaultFarClipNotOneInsideTheNearPlane) {
    engine::PreferenceStore::SetInt("viewDistance", 0);
    EXPECT_EQ(GameSettings::FarClipDistance(), 700.0f);
    engine::PreferenceStore::SetInt("viewDistance", 3);
    EXPECT_EQ(GameSettings::FarClipDistance(), 300.0f);
    engine::PreferenceStore::SetInt("soundLevel", -4);
    EXPECT_EQ(GameSettings::MasterVolume(), 0.5f);
    engine::PreferenceStore::SetInt("soundLevel", 10);
    EXPECT_EQ(GameSettings::MasterVolume(), 1.0f);
}

TEST_F(GameSettingsTest, AnOutOfRangeValueIsLoggedOnceHoweverOftenItIsRead) {
    engine::PreferenceStore::SetInt("viewDistance", 0);
    for (int camera = 0; camera < 5; ++camera)
        GameSettings::ViewDistance();
    // Five reads of the same bad value leave one warning, and the next check pins its wording.
    EXPECT_EQ(Warnings("'viewDistance'"), 1);
    EXPECT_EQ(Warnings("stored as 0, outside 1 to 15; using 7"), 1);
    // Another bad value is news; an in-range one says nothing.
    engine::PreferenceStore::SetInt("viewDistance", -2147483647 - 1);
    GameSettings::ViewDistance();
    GameSettings::ViewDistance();
    // Two reads of the second bad value add just one warning to the first.
    EXPECT_EQ(Warnings("'viewDistance'"), 2);
    engine::PreferenceStore::SetInt("viewDistance", 9);
    GameSettings::ViewDistance();
    // A missing key is not an out-of-range value, so it falls back to the default silently and the
    // count stays at 2.
    engine::PreferenceStore::DeleteKey("viewDistance");
    GameSettings::ViewDistance();
    EXPECT_EQ(Warnings("'viewDistance'"), 2);
}

// Each mission's mark is its own bit: marking one keeps the others, a mark survives reopening the
// store, and numbers outside the marks' range neither read as done nor disturb the others.
TEST_F(GameSettingsTest, MissionMarksAreKeptEachApartAndAcrossAReopen) {
    EXPECT_FALSE(GameSettings::MissionDone(1));
    GameSettings::MarkMissionDone(3);
    GameSettings::MarkMissionDone(1);
    // Marking a mission twice must leave its bit set, which a toggle would not.
    GameSettings::MarkMissionDone(1);
    // Missions run from 1 to 16, one for each bit of 0xFFFF, so 0 and 17 lie just outside on
    // either side.
    GameSettings::MarkMissionDone(0);
    GameSettings::MarkMissionDone(17);
    // Reopens the same file, so the marks checked below have to come through the store.
    engine::PreferenceStore::Open(path_.string());
    const bool expected[] = {false, true, false, true, false};
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(GameSettings::MissionDone(n), expected[n]) << n;
    EXPECT_FALSE(GameSettings::MissionDone(17));
    // Mission n is bit n - 1: missions 1 and 3 give 1 + 4 = 5, and the marks for 0 and 17 added
    // nothing.
    EXPECT_EQ(GameSettings::Read(Setting::MissionsDone), 0b101);
}

} // namespace
