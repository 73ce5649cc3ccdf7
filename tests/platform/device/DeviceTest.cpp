/*
 * Checks the device services: choosing the language, handing web addresses to the desktop, showing
 * toasts and asking to quit. They lean on process-wide state such as environment variables, the
 * language override, the address handler, the log and the overlay, so a test sets what it needs
 * and undoes what would disturb others. Some address tests install a handler to record what would
 * go out; others put a small script named xdg-open first on PATH and really start it. Where a
 * DeviceSystem is registered with a World, ticking that world collects ended programs, reports
 * their failures, and draws and ages the toasts.
 */
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/render/Overlay2D.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
public:
    // A null value unsets the variable, which is not the same as setting it to an empty string.
    // The old value is saved with the same distinction, nullopt for unset.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // Copied into a string before the change, because the pointer from getenv may no longer be
        // valid after setenv or unsetenv.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        // Undone in reverse, so that a name set twice ends at its first value: with 1 changed to 2
        // and then 3, the saved values are 1 and 2, and putting back 2 and then 1 leaves 1. As a
        // destructor, this also runs when a failed ASSERT leaves the test early.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct LocaleCase {
    const char* locale;
    const char* code;
};
// Readable test names in CTest.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << '"' << c.locale << '"';
}

class LocaleCodes : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleCodes, LanguageIsTheLeadingLetters) {
    EXPECT_EQ(Device::LanguageFromLocale(GetParam().locale), GetParam().code);
}

// The language ends at the first underscore, dot or at sign and comes out in lower case. C, POSIX
// and the empty string name no language and give English.
INSTANTIATE_TEST_SUITE_P(Cases, LocaleCodes,
                         ::testing::Values(LocaleCase{"tr_TR.UTF-8", "tr"}, LocaleCase{"en_GB.UTF-8", "en"},
                                           LocaleCase{"TR", "tr"}, LocaleCase{"de_DE@euro", "de"},
                                           LocaleCase{"C", "en"}, LocaleCase{"C.UTF-8", "en"},
                                           LocaleCase{"POSIX", "en"}, LocaleCase{"", "en"}));

// A null pointer means the variable is unset or no override is given; an empty string means set
// but empty.
struct EnvCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* override_;
    SystemLanguage expected;
};
void PrintTo(const EnvCase& c, std::ostream* os) {
    // Streaming a null char pointer is undefined behaviour, so null is turned into a word first.
    auto v = [](const char* s) { return s ? s : "unset"; };
    *os << "LC_ALL=" << v(c.lcAll) << " LC_MESSAGES=" << v(c.lcMessages) << " LANG=" << v(c.lang)
        << " override=" << v(c.override_);
}

class SystemLanguages : public ::testing::TestWithParam<EnvCase> {};

TEST_P(SystemLanguages, EnvironmentInPosixOrderThenTheOverride) {
    const EnvCase& c = GetParam();
    EnvGuard env;
    // All three variables are set or unset in each case, so the locale of the machine running the
    // test cannot leak in.
    env.Set("LC_ALL", c.lcAll);
    env.Set("LC_MESSAGES", c.lcMessages);
    env.Set("LANG", c.lang);
    Device::SetLanguageOverride(c.override_ ? c.override_ : "");
    EXPECT_EQ(Device::systemLanguage(), c.expected);
    // The override is static and EnvGuard does not cover it, so it is cleared by hand for the
    // tests that follow.
    Device::SetLanguageOverride("");
}

// The first non-empty one of LC_ALL, LC_MESSAGES and LANG decides, and an override beats them all.
// With nothing set the answer is English, but a language that is named and not known, as in the
// French case, is Other.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLanguages,
    ::testing::Values(EnvCase{nullptr, nullptr, "tr_TR.UTF-8", nullptr, SystemLanguage::Turkish},
                      EnvCase{"en_US.UTF-8", nullptr, "tr_TR.UTF-8", nullptr,
                              SystemLanguage::English},                                      // LC_ALL wins
                      EnvCase{"", nullptr, "tr_TR.UTF-8", nullptr, SystemLanguage::Turkish}, // empty is unset
                      EnvCase{nullptr, "tr_TR", "en_US", nullptr, SystemLanguage::Turkish},
                      EnvCase{nullptr, nullptr, nullptr, nullptr, SystemLanguage::English},
                      EnvCase{nullptr, nullptr, "fr_FR.UTF-8", nullptr, SystemLanguage::Other},
                      EnvCase{"en_US.UTF-8", nullptr, nullptr, "tr", SystemLanguage::Turkish}, // --lang
                      EnvCase{nullptr, nullptr, "tr_TR.UTF-8", "en", SystemLanguage::English}));

TEST(OpenURL, OnlyWebAddressesWithAHostGoOut) {
    struct Case {
        std::string url;
        bool opens;
    };
    // To open, an address needs the scheme http or https in any letter case, two slashes and a
    // host that is not empty. User info, a port and a bracketed IPv6 host are accepted, but user
    // info or a port alone does not make a host. A space in the path passes; a newline or tab does
    // not.
    const Case cases[] = {
        {"https://example.org/a b", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/x?y#z", true},
        {"HtTp://user@example.org:8080/", true},
        {"https://[::1]:8080/", true},
        {"", false},
        {"--help", false},
        {"-x", false},
        {"http://a\nb", false},
        {"http://a\tb", false},
        {"file:///etc/passwd", false},
        {"FILE:///etc/passwd", false},
        {"/bin/sh", false},
        {"javascript:alert(1)", false},
        {"JavaScript://example.org/%0aalert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org/", false},
        {"https:example.org", false},
        {"https:/example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/", false},
        {"https://:443/", false},
        {"https://[/", false},
        {"xhttps://example.org", false},
        {"example.org", false},
    };
    std::vector<std::string> handed;
    // Takes the place of starting a program. It holds a reference to the local list, so it has to
    // be removed before the test returns.
    Device::SetOpenURLHandler([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(Device::OpenURL(c.url), c.opens) << c.url;
        // An empty reason means the address may be opened, and it has to agree with what OpenURL
        // did.
        EXPECT_EQ(Device::WhyNotOpenable(c.url).empty(), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    // Comparing whole lists also shows that refused addresses did not reach the handler and that
    // accepted ones arrived unchanged and in order.
    EXPECT_EQ(handed, expected);
    Device::SetOpenURLHandler(nullptr);
}

TEST(OpenURL, ARefusedAddressIsLoggedWithItsControlCharactersEscaped) {
    Log::ClearRecent();
    EXPECT_FALSE(Device::OpenURL("file:///x\n[ERROR] forged\x1b[2J\\"));
    std::vector<LogEntry> recent = Log::Recent();
    // ASSERT rather than EXPECT, because the next lines index the first entry.
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].level, LogLevel::Error);
    // The newline becomes the four visible characters \x0a, and the backslash itself is doubled so
    // that escaped text stays distinct from text that held a backslash already. The scheme would
    // be refused too, but control characters are the reason given.
    EXPECT_EQ(
        recent[0].message,
        "Refusing to open address 'file:///x\\x0a[ERROR] forged\\x1b[2J\\\\': it holds control characters");
    EXPECT_EQ(Device::EscapeForLog("a\x7f\tb"), "a\\x7f\\x09b");
}

TEST(OpenURL, PassesTheAddressAsOneArgumentWithoutAShell) {
    // A stand-in xdg-open on PATH records its arguments; shell syntax in the address must arrive as text.
    char dirTemplate[] = "/tmp/farm-openurl-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    std::string dir = dirTemplate;
    std::string out = dir + "/args.txt";
    std::string marker = dir + "/pwned";
    // Writes the argument count and the first argument to a temporary name and then renames it, so
    // the polling below does not read a half-written file.
    std::string script = "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + out + ".tmp\"\nmv \"" + out +
                         ".tmp\" \"" + out + "\"\n";
    ASSERT_TRUE(FileSystem::WriteText(dir + "/xdg-open", script));
    // WriteText is not asked for execute permission, and the script cannot be started without it.
    chmod((dir + "/xdg-open").c_str(), 0755);
    EnvGuard env;
    // The folder comes first so that this script is found before an installed xdg-open. The rest
    // of PATH stays because the script itself needs mv.
    std::string path = dir + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    env.Set("PATH", path.c_str());

    // A semicolon, a command substitution and backticks: if a shell read the address, each could
    // create the marker file whose absence is checked below.
    std::string url =
        "https://example.org/?q=a b;touch " + marker + "&x=$(touch " + marker + ")`touch " + marker + "`";
    ASSERT_TRUE(Device::OpenURL(url));
    std::optional<std::string> text;
    // OpenURL returns without waiting for the program, so the output file is polled for.
    for (int i = 0; i < 1000 && !(text = FileSystem::ReadText(out)); ++i) // up to 10 s on a busy machine
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(text) << "the stand-in was not started";
    // A count of 1 shows that the spaces did not split the address.
    EXPECT_EQ(*text, "1\n" + url + "\n");
    EXPECT_FALSE(FileSystem::Exists(marker));

    World world;
    DeviceSystem device;
    SystemRegistration joined(world, device);
    world.Tick(1.0f / 60.0f); // collects the finished child
    FileSystem::Delete(out);
    // rmdir removes only an empty folder, so the files go first.
    FileSystem::Delete(dir + "/xdg-open");
    rmdir(dir.c_str());
}

// xdg-open starts but finds nothing to hand the address to (it exits with a failure): the caller hears of
// it once, at the end of the frame the failure is collected in; a handler that succeeds is never called.
TEST(OpenURL, ReportsAHandlerThatEndsInFailure) {
    char dirTemplate[] = "/tmp/farm-openurl-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    EnvGuard env;
    const std::string path = dir + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin");
    env.Set("PATH", path.c_str());
    World world;
    DeviceSystem device;
    // Declared last and so destroyed first, while the world and the system it was given still
    // exist.
    SystemRegistration joined(world, device);
    for (int status : {3, 0}) {
        SCOPED_TRACE(status);
        const std::string done = dir + "/done";
        // Otherwise the second round would take the first round's file for its own.
        FileSystem::Delete(done);
        // The file appears just before the script exits, so seeing it does not yet mean that the
        // program has ended.
        ASSERT_TRUE(FileSystem::WriteText(dir + "/xdg-open", "#!/bin/sh\ntouch \"" + done + "\"\nexit " +
                                                                 std::to_string(status) + "\n"));
        chmod((dir + "/xdg-open").c_str(), 0755);
        int failures = 0;
        ASSERT_TRUE(Device::OpenURL("https://example.org/", [&failures] { ++failures; }));
        // Failures are reported from a tick and none has run since the call, so this holds even if
        // the script has already ended.
        EXPECT_EQ(failures, 0) << "not before the program has ended";
        // Until it is told, or a good while after the program has said it ends (up to 10 s on a busy
        // machine).
        for (int i = 0, after = 0; i < 1000 && !failures && after < 30; ++i) {
            world.Tick(1.0f / 60.0f);
            // Gives 30 more rounds, about 0.3 s, for a report to arrive. With status 3 the report
            // normally ends the loop; with status 0 this count does.
            if (FileSystem::Exists(done)) ++after;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(failures, status != 0 ? 1 : 0);
        // More frames after the report, to catch a second call for the same program.
        for (int i = 0; i < 5; ++i)
            world.Tick(1.0f / 60.0f);
        EXPECT_EQ(failures, status != 0 ? 1 : 0) << "once";
    }
    // Refused at once: told at once.
    int refused = 0;
    EXPECT_FALSE(Device::OpenURL("file:///etc/passwd", [&refused] { ++refused; }));
    // No tick lies in between: a refusal calls back before OpenURL returns.
    EXPECT_EQ(refused, 1);
    FileSystem::Delete(dir + "/xdg-open");
    FileSystem::Delete(dir + "/done");
    rmdir(dir.c_str());
}

TEST(Toasts, AreLoggedDrawnAndExpire) {
    Overlay2D::Get().SetScreenSize(1280, 720);
    World world;
    DeviceSystem device;
    SystemRegistration joined(world, device);
    Device::ShowToast("Kaydedildi: çiftlik", 0.5f);
    EXPECT_TRUE(Log::Contains("Kaydedildi: çiftlik"));
    // Drops quads left in the shared overlay, so that those counted below come from this tick.
    Overlay2D::Get().Clear();
    world.Tick(0.1f);
    ASSERT_EQ(Device::toasts().size(), 1u);
    // The text has 18 visible characters, so with the band the count lies well above 10; the loose
    // bound does not depend on how blanks are drawn.
    EXPECT_GT(Overlay2D::Get().quads().size(), 10u) << "a band and one quad per letter";
    EXPECT_EQ(Overlay2D::Get().quads()[0].texture, nullptr); // the band comes first, under the text

    Device::ShowToast("second", 0.5f); // replaces the first
    ASSERT_EQ(Device::toasts().size(), 1u);
    EXPECT_EQ(Device::toasts()[0].text, "second");
    // Six ticks make 0.6 s against a life of 0.5 s. Five would end right at the limit, where float
    // rounding could decide.
    for (int i = 0; i < 6; ++i)
        world.Tick(0.1f);
    EXPECT_TRUE(Device::toasts().empty());
    // Quads drawn while the toast was still showing must not count against the frame checked next.
    Overlay2D::Get().Clear();
    world.Tick(0.1f);
    EXPECT_TRUE(Overlay2D::Get().quads().empty());
}

TEST(Quit, AsksTheCurrentWorldToStop) {
    World world;
    EXPECT_FALSE(world.quitRequested());
    // Takes no world and finds the current one by itself. It only raises the request: the call
    // returns and the process goes on.
    Device::Quit();
    EXPECT_TRUE(world.quitRequested());
}

} // namespace
