/*
 * Exercises the file helpers, the preference store, the resource lookup and the seeded random
 * numbers. TempDir gives a test its own empty folder, and the tests work on real files in it, so
 * they can check what reached the disk as well as what is in memory. The preference store and the
 * log are static and outlive a single test, which is why the fixture empties the log at the start
 * and closes the store at the end. Opening the store again on the same path plays the part of a
 * restart.
 */
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct TempDir : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture running in parallel
        // processes do not share a folder.
        dir = fs::temp_directory_path() /
              ("farm-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed leaves its folder behind, and the same seed and name lead back to
        // it. Removing a path that does not exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::ClearRecent();
    }
    void TearDown() override {
        // Closed before the folder goes, so that the static store does not carry this test's file
        // into the next one.
        PreferenceStore::Close();
        fs::remove_all(dir);
    }
    std::string File(const char* name) const { return (dir / name).string(); }
    // The directory iterator gives no fixed order and does not descend into subfolders, so
    // comparing the result with a list is reliable for a single entry but needs sorting for more.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        return names;
    }
};
} // namespace

TEST_F(TempDir, PreferencesSurviveAReopen) {
    PreferenceStore::Open(File("preferences.txt"));
    EXPECT_FALSE(PreferenceStore::HasKey("soundLevel"));
    EXPECT_EQ(PreferenceStore::GetInt("soundLevel", 5), 5);
    PreferenceStore::SetInt("soundLevel", 3);
    PreferenceStore::SetInt("Minutes", -42);
    // Nothing saves or closes the store before this, so the values read below show that SetInt
    // itself brought them to the file.
    PreferenceStore::Open(File("preferences.txt"));
    EXPECT_TRUE(PreferenceStore::HasKey("soundLevel"));
    EXPECT_EQ(PreferenceStore::GetInt("soundLevel", 5), 3);
    EXPECT_EQ(PreferenceStore::GetInt("Minutes"), -42);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"preferences.txt"})); // no temporary left behind
}

TEST_F(TempDir, MissingOrCorruptPreferencesGiveDefaults) {
    struct Case {
        const char* text;
        int expectedSound;
        bool warns;
    };
    // An expected 5 is the default passed to GetInt; the readable files hold 7 or 2 so that the
    // two cannot be confused. The last case shows that a # line, blanks around the equals sign and
    // a carriage return are accepted without a warning.
    const Case cases[] = {
        {"", 5, false},
        {"\x01\x02garbage\xff\xfe", 5, true},
        {"soundLevel=abc\n", 5, true},
        {"soundLevel=99999999999\n", 5, true},    // out of range for an int
        {"soundLevel=7\nbroken line\n", 7, true}, // what reads well is kept
        {"# farm preferences\nsoundLevel = 2\r\n", 2, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since a warning left by the four noisy ones would make the quiet
        // last case fail.
        Log::ClearRecent();
        ASSERT_TRUE(FileSystem::WriteText(File("preferences.txt"), c.text));
        PreferenceStore::Open(File("preferences.txt"));
        EXPECT_EQ(PreferenceStore::GetInt("soundLevel", 5), c.expectedSound) << c.text;
        EXPECT_EQ(Log::Contains("preferences", LogLevel::Warning), c.warns) << c.text;
    }
    PreferenceStore::Open(File("never-written.txt"));
    EXPECT_EQ(PreferenceStore::GetInt("graphicProfile", 1), 1);
    EXPECT_FALSE(FileSystem::Exists(File("never-written.txt"))); // reading does not create the file
}

TEST_F(TempDir, UnstorableKeysAreRefused) {
    PreferenceStore::Open(File("preferences.txt"));
    // In the file an equals sign ends the key and a newline ends the entry, so a key holding
    // either could not be read back as it was.
    PreferenceStore::SetInt("bad=key", 1);
    PreferenceStore::SetInt("bad\nkey", 1);
    EXPECT_FALSE(PreferenceStore::HasKey("bad=key"));
    EXPECT_TRUE(Log::Contains("not storable", LogLevel::Error));
}

TEST_F(TempDir, WritesAreWholeAndReplaceTheOldFile) {
    std::string path = File("sub/dir/field.png");
    // The second content is shorter on purpose: if the old file were overwritten in place without
    // being cut, 990 old bytes would follow the 10 new ones.
    std::vector<uint8_t> a(1000, 1), b(10, 2);
    ASSERT_TRUE(FileSystem::WriteBytes(path, a)); // makes the folders
    ASSERT_TRUE(FileSystem::WriteBytes(path, b));
    EXPECT_EQ(*FileSystem::ReadBytes(path), b);
    EXPECT_FALSE(FileSystem::ReadText(File("missing")).has_value());
    ASSERT_TRUE(FileSystem::WriteText(File("blocker"), "x"));
    EXPECT_FALSE(FileSystem::WriteText(File("blocker/inside.txt"), "y")); // a file is in the way: reported
    EXPECT_TRUE(FileSystem::Delete(path));
    EXPECT_FALSE(FileSystem::Exists(path));
    EXPECT_EQ(FileSystem::Combine("a/", "b"), "a/b");
    // An absolute second part replaces the first instead of being appended to it.
    EXPECT_EQ(FileSystem::Combine("a", "/abs"), "/abs");
}

TEST_F(TempDir, ResourcesStayInsideTheirFolder) {
    ApplicationPaths::SetResourcesFolder(dir.string());
    ASSERT_TRUE(FileSystem::WriteText(File("stringtable/lang-en.ini"), "a=b"));
    // value_or turns a failed lookup into a plain mismatch instead of reading an empty optional.
    EXPECT_EQ(Resources::LoadText("stringtable/lang-en").value_or(""), "a=b"); // found without its extension
    EXPECT_FALSE(Resources::FindPath("../etc/passwd").has_value());
    // This file exists on an ordinary POSIX system, so an empty result means the path was refused,
    // not that nothing was found.
    EXPECT_FALSE(Resources::FindPath("/etc/passwd").has_value());
}

TEST(RandomNumbers, SeededSequencesRepeatAndStayInRange) {
    World w;
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(Random::value());
    Random::InitState(42);
    // Exact comparison of floats is meant here: the same seed must repeat the same values, not
    // close ones.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::value(), first[i]);
    for (int i = 0; i < 1000; ++i) {
        // Whole numbers exclude the upper bound, giving 3 to 6, while the float range below may
        // return its upper bound.
        int v = Random::Range(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        float f = Random::Range(-2.5f, 2.5f);
        EXPECT_GE(f, -2.5f);
        EXPECT_LE(f, 2.5f);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

TEST_F(TempDir, ValuesSetTogetherAreWrittenTogetherOrNotAtAll) {
    PreferenceStore::Open(File("preferences.txt"));
    ASSERT_TRUE(PreferenceStore::SetInts({{"Days", 4}, {"Hours", 0}, {"Minutes", 3}}));
    PreferenceStore::Open(File("preferences.txt"));
    EXPECT_EQ(PreferenceStore::GetInt("Days"), 4);
    EXPECT_EQ(PreferenceStore::GetInt("Minutes"), 3);
    // One unstorable key keeps every value as it was, in memory and on disk.
    EXPECT_FALSE(PreferenceStore::SetInts({{"Days", 5}, {"bad=key", 1}}));
    // Days stands first in the refused list, so storing pair by pair would have left 5 here. This
    // reads the open store; the same check after the reopen reads the file.
    EXPECT_EQ(PreferenceStore::GetInt("Days"), 4);
    PreferenceStore::Open(File("preferences.txt"));
    EXPECT_EQ(PreferenceStore::GetInt("Days"), 4);
    EXPECT_FALSE(PreferenceStore::HasKey("bad=key"));
}
