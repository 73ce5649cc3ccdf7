// What the file layer does when the thing at a path is not the file the game expects, when a write
// fails, and with the temporary files an interrupted write leaves.
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own and an empty recent log, so listings and log counts
// can be compared exactly.
class FileSafety : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name does
        // the same for tests within one process.
        dir = fs::temp_directory_path() / ("farm-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that ended early may have left a folder of this very
        // name.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::ClearRecent();
    }
    void TearDown() override {
        // The store is reached through static calls and would otherwise stay open on a path inside
        // the folder about to be removed.
        PreferenceStore::Close();
        // With an error code these calls report failure instead of throwing, so trouble in the
        // clean-up does not fail a test.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Makes the folders on the way, replaces what the file held, and returns the full path. The
    // stream is a temporary, so the file is closed and complete before the return.
    std::string Put(const std::string& name, const std::string& text) const {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
        return Path(name);
    }
    // Lists folders as well as files, relative to the test's folder. Directory order is
    // unspecified, hence the sort before any comparison.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (auto& e : fs::recursive_directory_iterator(dir))
            names.push_back(e.path().lexically_relative(dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir;
};

// The read runs in a child first: a read that blocks on a pipe or fills memory from a device then fails
// the test within seconds instead of hanging the suite or the machine.
::testing::AssertionResult ReturnsPromptly(const std::string& path, size_t limit) {
    pid_t child = ::fork();
    // The alarm ends the child after ten seconds even when it is stuck opening a pipe. It leaves
    // through _exit, so the parent's exit handlers and buffered output are not run a second time.
    if (child == 0) {
        ::alarm(10);
#if !defined(__SANITIZE_ADDRESS__)
        // Caps the address space at 2 GiB, so an endless read runs out of memory in the child
        // alone. Address sanitizer reserves far more than that for itself, so the cap is left out
        // there.
        rlimit memory{size_t(2) << 30, size_t(2) << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        ReadError error;
        // Getting data is the failure here: exit code 0 means the read was refused, 1 that it
        // returned something.
        bool read = FileSystem::ReadBytes(path, limit, &error).has_value();
        ::_exit(read ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return ::testing::AssertionSuccess();
    // The signal number tells a timeout (SIGALRM) from other deaths, such as an abort when memory
    // ran out.
    if (WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the read was ended by signal " << WTERMSIG(status);
    return ::testing::AssertionFailure() << "the read gave data";
}

TEST_F(FileSafety, OnlyRegularFilesWithinTheLimitAreRead) {
    fs::create_directories(dir / "preferences.txt");
    // Opening a pipe for reading normally blocks until someone writes, so the kind has to be found
    // out without waiting.
    ASSERT_EQ(::mkfifo(Path("fifo.txt").c_str(), 0644), 0);
    // The link is followed for the verdict: the reason expected below names the device, not the
    // link.
    fs::create_symlink("/dev/zero", dir / "zero.txt");
    // 17 bytes against the limit of 16 used below, the smallest size that must be refused.
    Put("big.txt", std::string(17, 'x'));
    struct Case {
        const char* what;
        std::string path;
        ReadError::Kind kind;
        const char* reason;
    };
    // The path through big.txt treats a file as a folder; the system reports that differently from
    // an absent name, but both must come out as Missing.
    const Case cases[] = {
        {"a folder", Path("preferences.txt"), ReadError::Kind::NotAFile, "it is a folder, not a file"},
        {"a pipe nobody writes", Path("fifo.txt"), ReadError::Kind::NotAFile, "it is a pipe, not a file"},
        {"a link to an endless device", Path("zero.txt"), ReadError::Kind::NotAFile,
         "it is a device, not a file"},
        {"one byte over the limit", Path("big.txt"), ReadError::Kind::TooLarge,
         "it is larger than 16 bytes, the most this file may hold"},
        {"nothing there", Path("missing.txt"), ReadError::Kind::Missing, "no such file"},
        {"a folder on the way", Path("big.txt/inside.txt"), ReadError::Kind::Missing, "no such file"},
        // A regular file whose reads fail (the unmapped first page of our own memory), as root too.
        {"reads that fail", "/proc/self/mem", ReadError::Kind::Unreadable, "Input/output error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An assertion, not an expectation: if the child hung or got data, the same read must not
        // be tried in this process.
        ASSERT_TRUE(ReturnsPromptly(c.path, 16));
        ReadError error;
        EXPECT_FALSE(FileSystem::ReadText(c.path, 16, &error).has_value());
        EXPECT_EQ(error.kind, c.kind);
        EXPECT_EQ(error.message, "cannot read '" + c.path + "': " + c.reason);
    }
}

TEST_F(FileSafety, ReadsStopAtTheLimitWhateverTheSizeOnRecord) {
    // The limit is inclusive: 16 bytes pass with a limit of 16.
    Put("exact.txt", std::string(16, 'x'));
    EXPECT_EQ(FileSystem::ReadText(Path("exact.txt"), 16).value_or(""), std::string(16, 'x'));
    EXPECT_EQ(FileSystem::ReadBytes(Path("exact.txt"), 16).value_or(std::vector<uint8_t>{}).size(), 16u);
    // /proc files say they are empty and are not: the read goes on to the end.
    auto status = FileSystem::ReadText("/proc/self/status", 1 << 20);
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(status->find("Pid:"), std::string::npos);
    ReadError error;
    // The size on record is 0, which is within 64, so only counting the bytes as they arrive can
    // find that the file is too large.
    EXPECT_FALSE(FileSystem::ReadText("/proc/self/status", 64, &error).has_value());
    EXPECT_EQ(error.kind, ReadError::Kind::TooLarge);
}

TEST_F(FileSafety, WithoutAnErrorToFillTheFailureIsLoggedOnceUnlessTheFileIsJustMissing) {
    fs::create_directories(dir / "folder");
    EXPECT_FALSE(FileSystem::ReadText(Path("missing.txt")).has_value());
    // A missing file is an ordinary answer and leaves no trace in the log; the folder read next
    // does leave one.
    EXPECT_TRUE(Log::Recent().empty());
    EXPECT_FALSE(FileSystem::ReadBytes(Path("folder")).has_value());
    ASSERT_EQ(Log::Recent().size(), 1u);
    EXPECT_EQ(Log::Recent()[0].level, LogLevel::Warning);
    EXPECT_EQ(Log::Recent()[0].message, "cannot read '" + Path("folder") + "': it is a folder, not a file");
}

TEST_F(FileSafety, AResourceThatIsAFolderSaysSoAndAMissingOneIsMissing) {
    ApplicationPaths::SetResourcesFolder(dir.string());
    // The resource is asked for without its extension, so this folder takes the place of the .ini
    // file that the loader looks for.
    fs::create_directories(dir / "stringtable/lang-en.ini");
    ReadError error;
    EXPECT_FALSE(Resources::LoadText("stringtable/lang-en", 1024, &error).has_value());
    EXPECT_EQ(error.kind, ReadError::Kind::NotAFile);
    EXPECT_NE(error.message.find("lang-en.ini': it is a folder"), std::string::npos) << error.message;
    // Nothing by this name is ever made, so the message has to name the resource that was asked
    // for.
    EXPECT_FALSE(Resources::LoadBytes("stringtable/lang-tr", 1024, &error).has_value());
    EXPECT_EQ(error.kind, ReadError::Kind::Missing);
    EXPECT_NE(error.message.find("stringtable/lang-tr"), std::string::npos) << error.message;
}

TEST_F(FileSafety, PreferencesThatAreNotAFileGiveDefaultsAndOneWarning) {
    fs::create_directories(dir / "folder/preferences.txt");
    ASSERT_EQ(::mkfifo(Path("fifo.txt").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", dir / "zero.txt");
    // The setting is well formed, but its 13 bytes put the file over the limit by that much.
    // Getting the default 5 rather than 2 shows that an oversized file is not used in part.
    Put("huge.txt", "soundLevel=2\n" + std::string(PreferenceStore::kMaxFileBytes, '#'));
    for (const char* name : {"folder/preferences.txt", "fifo.txt", "zero.txt", "huge.txt"}) {
        SCOPED_TRACE(name);
        Log::ClearRecent();
        // Tried in a child first, because Open reads the same path in this process and would hang
        // here.
        ASSERT_TRUE(ReturnsPromptly(Path(name), PreferenceStore::kMaxFileBytes));
        PreferenceStore::Open(Path(name));
        EXPECT_EQ(PreferenceStore::GetInt("soundLevel", 5), 5);
        // Exactly one entry: whatever Open does about an unreadable file, it tells it in a single
        // warning.
        ASSERT_EQ(Log::Recent().size(), 1u);
        EXPECT_EQ(Log::Recent()[0].level, LogLevel::Warning);
        EXPECT_NE(Log::Recent()[0].message.find(Path(name)), std::string::npos) << Log::Recent()[0].message;
    }
}

// Something at the preferences' path that cannot be read may still hold the player's clock and
// settings: it is moved aside (named, kept whole) before the defaults are used, so the next change
// writes a new file instead of replacing it.
TEST_F(FileSafety, PreferencesThatCannotBeReadAreKeptAsideNotOverwritten) {
    // Seven bytes over the limit, with a setting at the front whose loss would show.
    const std::string huge = "Days=5\n" + std::string(PreferenceStore::kMaxFileBytes, '#');
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directories(p); }},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
        {"an oversized file", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << huge; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so each case empties the folder itself.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Taking the list also empties it, so the single entry expected below belongs to this
        // case.
        FileSystem::TakeKeptAside();
        const std::string path = Path("preferences.txt");
        c.make(path);
        // Looks at the link itself, not at its target, so the link to /dev/zero is recorded as a
        // link. It has to be read before Open moves the thing away.
        const fs::file_type type = fs::symlink_status(path).type();
        PreferenceStore::Open(path);
        EXPECT_EQ(PreferenceStore::GetInt("Days", 0), 0);
        const auto kept = FileSystem::TakeKeptAside();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(kept[0].path, path);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; what follows the prefix is left open.
        EXPECT_EQ(kept[0].keptAs.rfind(path + ".damaged-", 0), 0u) << kept[0].keptAs;
        EXPECT_EQ(fs::symlink_status(kept[0].keptAs).type(), type);
        EXPECT_TRUE(Log::Contains("kept aside as '" + kept[0].keptAs + "'", LogLevel::Warning));

        // The path is free after the move, so this writes a new file there.
        EXPECT_TRUE(PreferenceStore::SetInt("soundLevel", 3));
        EXPECT_EQ(fs::symlink_status(kept[0].keptAs).type(), type) << "the kept one is left alone";
        // Only the oversized file has contents to compare; for the others the unchanged type has
        // to do.
        if (type == fs::file_type::regular) {
            EXPECT_EQ(FileSystem::ReadText(kept[0].keptAs, 1 << 20).value_or(""), huge);
        }
        // Opening again makes the store read the file, so the 3 comes from disk and not from
        // memory.
        PreferenceStore::Open(path);
        EXPECT_EQ(PreferenceStore::GetInt("soundLevel", 5), 3);
    }
}

// Kept aside twice in the same second: the second gets a name of its own.
TEST_F(FileSafety, KeepingAsideNeverReplacesAnEarlierKeptFile) {
    const std::string path = Put("field.png", "first");
    const auto first = FileSystem::KeepAside(path);
    Put("field.png", "second");
    const auto second = FileSystem::KeepAside(path);
    // Both must hold a name before they are dereferenced below.
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(FileSystem::ReadText(*first).value_or(""), "first");
    EXPECT_EQ(FileSystem::ReadText(*second).value_or(""), "second");
    EXPECT_FALSE(FileSystem::Exists(path));
    EXPECT_FALSE(FileSystem::KeepAside(Path("nothing-here"))) << "nothing to move";
    // Two moves succeeded and the third found nothing, so a failed attempt adds no entry.
    EXPECT_EQ(FileSystem::TakeKeptAside().size(), 2u);
    EXPECT_TRUE(FileSystem::TakeKeptAside().empty()) << "each is told once";
}

TEST_F(FileSafety, AFailedWriteIsReportedAndLeavesTheOldFileAndNoTemporary) {
    const std::string target = Put("save/field.dat", "old");
    // A plain file where a folder would be needed, which stops even root from creating anything
    // below it.
    Put("blocker", "x");

    // A folder that cannot be made: a file stands where it would go.
    EXPECT_FALSE(FileSystem::WriteText(Path("blocker/sub/field.dat"), "new"));
    EXPECT_TRUE(Log::Contains("cannot write '" + Path("blocker/sub/field.dat") + "'", LogLevel::Error));

    // A write that breaks off half way (the file size limit of the process).
    struct sigaction ignore {
    }, previous{};
    // By default this signal kills the process when a write passes the size limit; ignored, it
    // lets the write fail with an error instead.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered, since an ordinary user can raise it again up to the
    // untouched hard limit.
    rlimit small = old;
    // The write asks for 4096 bytes, so it breaks off after 1024.
    small.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked later, because the limit covers every file this process
    // writes, test reports included, until it is restored.
    bool written = FileSystem::WriteText(target, std::string(4096, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_FALSE(written);
    EXPECT_EQ(FileSystem::ReadText(target).value_or(""), "old");

    // A read-only folder (root writes anyway, so that part only runs for other users).
    fs::permissions(dir / "save", fs::perms::owner_read | fs::perms::owner_exec);
    if (::access((dir / "save").c_str(), W_OK) != 0) {
        EXPECT_FALSE(FileSystem::WriteText(target, "new"));
        EXPECT_EQ(FileSystem::ReadText(target).value_or(""), "old");
    }
    // Files can be removed from a folder only while it is writable, so TearDown depends on this.
    fs::permissions(dir / "save", fs::perms::owner_all);
    // The exact listing proves that none of the failed writes left a temporary file or a half-made
    // folder behind.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"blocker", "save", "save/field.dat"}));
}

TEST_F(FileSafety, APreferenceThatCannotBeSavedSaysSoAndStillHoldsForTheRun) {
    Put("blocker", "x");
    // The parent of this path is a file, so no save can succeed, yet the store still opens.
    PreferenceStore::Open(Path("blocker/preferences.txt"));
    EXPECT_FALSE(PreferenceStore::SetInt("soundLevel", 3));
    // The value set is held in memory although saving it failed, so the default 5 is not returned.
    EXPECT_EQ(PreferenceStore::GetInt("soundLevel", 5), 3);
    EXPECT_FALSE(PreferenceStore::DeleteKey("soundLevel"));
    EXPECT_FALSE(PreferenceStore::DeleteAll());
    // The same calls on a path that can be written return true, so the refusals above come from
    // the path.
    PreferenceStore::Open(Path("preferences.txt"));
    EXPECT_TRUE(PreferenceStore::SetInt("soundLevel", 3));
    EXPECT_TRUE(PreferenceStore::DeleteKey("soundLevel"));
}

TEST_F(FileSafety, OnlyTheWritersStaleTemporaryFilesAreRemoved) {
    // No process ever has this id: Linux process ids stay below 2^22.
    const std::string dead = "999999999";
    // Our own id stands for a running process, so files carrying it are judged by their age.
    const std::string alive = std::to_string(::getpid());
    using namespace std::string_literals;
    // The four to go are the first three names and old.png. The others are too deep (three folders
    // down), too fresh, or not quite in the writer's form.
    for (const std::string& name :
         {"preferences.txt.tmp"s + dead + "-123", "fields/crop.dat.tmp" + dead + "-4",
          "fields/a/b.dat.tmp" + dead + "-4", "fields/a/b/too-deep.dat.tmp" + dead + "-4",
          "old.png.tmp" + alive + "-9", "fresh.png.tmp" + alive + "-9", "notes.tmp"s, "a.tmp12-x"s,
          "a.tmp-12"s, ".tmp" + dead + "-1", "a.tmp" + dead + "-1.bak", "a.tmp" + dead + "-",
          "preferences.txt"s})
        Put(name, "x");
    // This name and the link's fit the pattern in full, but only regular files may be removed.
    fs::create_directories(dir / ("folder.tmp" + dead + "-1"));
    fs::create_symlink(Path("preferences.txt"), dir / ("link.tmp" + dead + "-1"));
    // Left by this very process long ago (its id was reused since): old enough to go.
    timeval hourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    // An hour is 3600 seconds, beyond the 600 given below; fresh.png carries the same id but was
    // written just now.
    ASSERT_EQ(::utimes(Path("old.png.tmp" + alive + "-9").c_str(), hourAgo), 0);

    EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(dir.string(), 600), 4);
    std::vector<std::string> kept = {".tmp" + dead + "-1",
                                     "a.tmp" + dead + "-",
                                     "a.tmp" + dead + "-1.bak",
                                     "a.tmp-12",
                                     "a.tmp12-x",
                                     "fields",
                                     "fields/a",
                                     "fields/a/b",
                                     "fields/a/b/too-deep.dat.tmp" + dead + "-4",
                                     "folder.tmp" + dead + "-1",
                                     "fresh.png.tmp" + alive + "-9",
                                     "link.tmp" + dead + "-1",
                                     "notes.tmp",
                                     "preferences.txt"};
    // The process id is part of some names, so the list is sorted here the way Listing sorts its
    // own.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Listing(), kept);
    // A folder that does not exist counts as nothing to remove.
    EXPECT_EQ(FileSystem::RemoveStaleTemporaryFiles(Path("no-such-folder")), 0);
}

TEST_F(FileSafety, TheWritersTemporaryNamesAreRecognised) {
    long pid = 0;
    EXPECT_TRUE(FileSystem::IsTemporaryName("preferences.txt.tmp4242-3170", &pid));
    EXPECT_EQ(pid, 4242);
    // The form needs a name in front, a process id that is not zero, a dash and a second number,
    // with nothing after it. Each entry breaks one of these, and the id argument may be left out.
    for (const char* name :
         {"preferences.txt", "x.tmp", "x.tmp-1", "x.tmp1-", "x.tmp0-1", ".tmp1-1", "x.tmp1-1a", "x.tmp1x-1"})
        EXPECT_FALSE(FileSystem::IsTemporaryName(name)) << name;
}

} // namespace
