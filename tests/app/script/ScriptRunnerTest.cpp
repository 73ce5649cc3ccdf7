/*
 * Drives a ScriptRunner against the demo UI in a world that is never rendered, then checks what
 * the script did to the controls and what the runner reports. A test hands script text to Run,
 * which loads it and alternates runner->BeforeFrame with world.Tick until the runner has nothing
 * left to do. The results are read back from labels, sliders and the runner's own state. Input and
 * KeyBindings hold static state, so the fixture clears them between tests. Where a test needs a
 * second, independent script, Fresh replaces the runner while the world and its UI carry on.
 */
#include "app/script/ScriptRunner.h"
#include "content/demo/ui/UiDemo.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Overlay2D.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/KeyBindings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine;

namespace {

// The demo UI in a headless world, run by a script the way the app runs one: BeforeFrame, then a frame.
class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        // A fixed size set before the first layout, so control positions do not depend on the
        // machine running the test.
        Overlay2D::Get().SetScreenSize(1280, 720);
        content::BuildUiDemo();
        world.Tick(dt); // first frame: starts, layout
    }
    void TearDown() override {
        // Static bindings outlive this fixture's world, so those left by the demo UI would still
        // be there in the next test.
        KeyBindings::Clear();
        Input::Reset();
    }
    // Runs the script to its end (or failure); returns the number of frames it took.
    int Run(const std::string& text, int maxFrames = 2000) {
        std::string err;
        // A load failure gives 0 frames, but so does a script that ends in its first BeforeFrame;
        // tests that must tell the two apart look at loaded.
        loaded = runner->LoadText(text, "test.txt", &err);
        if (!loaded) return 0;
        int frames = 0;
        // The BeforeFrame call that ends the script returns false and no tick follows it, so the
        // count holds only frames in which the world moved. maxFrames stops a script that would
        // not end: 2000 frames are about 33 s of game time.
        while (frames < maxFrames && runner->BeforeFrame(world, dt)) {
            Overlay2D::Get().Clear();
            world.Tick(dt);
            ++frames;
        }
        return frames;
    }
    // An object that is not found gives a text of its own, so the comparison in the test fails
    // readably instead of crashing.
    std::string Text(const char* name) {
        GameObject* o = GameObject::Find(name);
        return o ? o->GetComponent<TextGraphic>()->text() : "<missing>";
    }
    Slider* SliderNamed(const char* name) { return GameObject::Find(name)->GetComponent<Slider>(); }

    // 60 frames to the second: "wait 0.5" is 30 frames and "wait 3" is 180.
    const float dt = 1.0f / 60.0f;
    // Declared before the systems and their registrations, which refer to it. Members are
    // destroyed in reverse order, so the registrations go first, then the systems, and the world
    // last.
    World world;
    InputSystem input;
    UISystem ui;
    SystemRegistration inputJoined{world, input};
    SystemRegistration uiJoined{world, ui};
    std::unique_ptr<ScriptRunner> runner = std::make_unique<ScriptRunner>();
    // A new runner starts without the old one's error, finished state or registered commands. The
    // world is kept, so label texts and a held touch carry over into the next script.
    void Fresh() { runner = std::make_unique<ScriptRunner>(); }
    bool loaded = false;
};

TEST_F(ScriptFixture, TapsAButtonByNameThroughTheEventSystem) {
    // The second line also covers trailing comments: if "# twice" counted as arguments, tap would
    // be refused, since it takes exactly one.
    Run("tap tapButton\n"
        "tap tapButton   # twice\n");
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_TRUE(runner->finished());
    EXPECT_EQ(Text("tapCountLabel"), "Taps: 2");
}

TEST_F(ScriptFixture, DragsASliderToAValueWithEveryEventOfADrag) {
    Slider* s = SliderNamed("demoSlider");
    std::vector<float> changes;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    Run("slider demoSlider 0.8\n");
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_NEAR(s->value(), 0.8f, 1e-3f);
    EXPECT_GE(changes.size(), 3u) << "moved over several frames";
    // Strictly rising values mean the drag neither overshoots and comes back nor reports the same
    // value twice.
    for (size_t i = 1; i < changes.size(); ++i)
        EXPECT_GT(changes[i], changes[i - 1]);
    EXPECT_EQ(Text("valueLabel"), "Value: 0.80");
    // The command lifts its finger before it counts as done; a slider still pressed here would
    // stay held for the lines after it.
    EXPECT_FALSE(s->isPressed());
}

struct EndCase {
    const char* script;
    float expected;
};
// GoogleTest finds this overload through the argument's type and shows the script in place of the
// struct's raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.script;
}

class SliderEnds : public ScriptFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SliderEnds, EndsAndWholeNumbersLandExactly) {
    Run(GetParam().script);
    ASSERT_FALSE(runner->failed()) << runner->error();
    // "slider " is seven characters long, so index 7 is the first letter of the slider's name: 'a'
    // for accelerateSlider, otherwise speedSlider. A new case must therefore begin with "slider "
    // and name one of these two. The comparison is exact on purpose, with no tolerance for a drag
    // that stops a pixel short.
    EXPECT_EQ(SliderNamed(GetParam().script[7] == 'a' ? "accelerateSlider" : "speedSlider")->value(),
              GetParam().expected);
}

// The 30 extra frames of the first case give half a second after the release, in which a slider
// left below full would move back.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderEnds,
    ::testing::Values(EndCase{"slider accelerateSlider 1\nframes 30\n", 1.0f}, // stays at full
                      EndCase{"slider speedSlider 4\n", 4.0f}, EndCase{"slider speedSlider 6\n", 6.0f},
                      EndCase{"slider speedSlider 99\n", 6.0f})); // beyond the end: clamped

TEST_F(ScriptFixture, ReleasedBelowFullTheDemoSliderSpringsBack) {
    // 180 frames after the release leave time to come back to exactly 0, the opposite of the
    // full-value case above.
    Run("slider accelerateSlider 0.5\nwait 3\n");
    ASSERT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(SliderNamed("accelerateSlider")->value(), 0.0f);
}

struct ErrorCase {
    const char* script;
    const char* message; // the whole expected error
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.message;
}

class ScriptErrors : public ScriptFixture, public ::testing::WithParamInterface<ErrorCase> {};

// Covers errors found at load as well as those met while running; both must leave the runner
// failed and finished. For a load error the BeforeFrame below is the first one called, since Run
// returned before its loop.
TEST_P(ScriptErrors, StopWithTheFileAndLine) {
    Run(GetParam().script);
    EXPECT_TRUE(runner->failed());
    EXPECT_TRUE(runner->finished());
    EXPECT_EQ(runner->error(), GetParam().message);
    EXPECT_FALSE(runner->BeforeFrame(world, dt)) << "a failed script runs nothing more";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        ErrorCase{"frames 1\n\n# comment\nfly away\n", "test.txt:4: unknown command 'fly'"},
        ErrorCase{"tap\n", "test.txt:1: 'tap' takes 1 argument, got 0"},
        ErrorCase{"frames 1\nslider demoSlider\n", "test.txt:2: 'slider' takes 2 arguments, got 1"},
        ErrorCase{"frames many\n",
                  "test.txt:1: 'frames' needs a whole number from 0 to 10000000, got 'many'"},
        // Past an int, and past a long: neither may wrap round to a short run.
        ErrorCase{"frames 4294967296\n",
                  "test.txt:1: 'frames' needs a whole number from 0 to 10000000, got '4294967296'"},
        ErrorCase{"frames 99999999999999999999\n",
                  "test.txt:1: 'frames' needs a whole number from 0 to 10000000, got '99999999999999999999'"},
        ErrorCase{"frames 10000001\n",
                  "test.txt:1: 'frames' needs a whole number from 0 to 10000000, got '10000001'"},
        ErrorCase{"wait -1\n", "test.txt:1: 'wait' needs seconds from 0 to 86400 (a day), got '-1'"},
        ErrorCase{"wait 1e10\n", "test.txt:1: 'wait' needs seconds from 0 to 86400 (a day), got '1e10'"},
        ErrorCase{"wait inf\n", "test.txt:1: 'wait' needs seconds from 0 to 86400 (a day), got 'inf'"},
        ErrorCase{"wait nan\n", "test.txt:1: 'wait' needs seconds from 0 to 86400 (a day), got 'nan'"},
        ErrorCase{
            "key NoSuchKey\n",
            "test.txt:1: 'key': no key is called 'NoSuchKey' (key names as in Escape, Space, Up, W, F1)"},
        ErrorCase{"keydown \"\"\n",
                  "test.txt:1: 'keydown': no key is called '' (key names as in Escape, Space, Up, W, F1)"},
        ErrorCase{"keyup Upp\n",
                  "test.txt:1: 'keyup': no key is called 'Upp' (key names as in Escape, Space, Up, W, F1)"},
        ErrorCase{"joystick 2 0\n", "test.txt:1: 'joystick' needs X and Y from -1 to 1, got '2'"},
        ErrorCase{"tap \"unclosed\n", "test.txt:1: unterminated quote"},
        ErrorCase{"frames 2\ntap noSuchButton\n", "test.txt:2: unknown object 'noSuchButton'"},
        ErrorCase{"tap hiddenButton\n", "test.txt:1: cannot touch 'hiddenButton': it is hidden"},
        ErrorCase{"tap tapButton\ntap coveredButton\n",
                  "test.txt:2: cannot touch 'coveredButton': covered by 'coverPanel'"},
        ErrorCase{"slider tapButton 1\n", "test.txt:1: 'tapButton' is not a slider"},
        ErrorCase{"release tapButton\n", "test.txt:1: 'tapButton' is not pressed"}));

TEST_F(ScriptFixture, UnloadedScenesLeaveGapsTheRunnerSkips) {
    // Unloaded before the script starts, so the gap is there both for tap, which looks up an
    // object by name, and for joystick, which names none.
    world.UnloadScene(world.CreateScene("old"));
    Run("tap tapButton\njoystick 0.5 0\njoystick 0 0\n");
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(Text("tapCountLabel"), "Taps: 1");
}

TEST_F(ScriptFixture, ParseErrorsAreFoundBeforeAnythingRuns) {
    // The good first line must not run either: the whole text is parsed before the first frame, so
    // the tap count stays at 0.
    int frames = Run("tap tapButton\nbogus\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(Text("tapCountLabel"), "Taps: 0");
}

TEST_F(ScriptFixture, CoveredControlStopsTheScriptAfterEarlierLinesRan) {
    // Whether a control is covered is found out only when it is touched. The first tap therefore
    // counts, the second line fails and the third is not reached: 1 tap, neither 0 nor 2.
    Run("tap tapButton\ntap coveredButton\ntap tapButton\n");
    EXPECT_TRUE(runner->failed());
    EXPECT_EQ(Text("tapCountLabel"), "Taps: 1");
}

// At 1/60 s, 0.5 s is 30 frames; 0.01 s is 0.6 of a frame and is rounded up to 1.
TEST_F(ScriptFixture, WaitAndFramesPassWholeFrames) {
    EXPECT_EQ(Run("frames 5\n"), 5);
    Fresh();
    EXPECT_EQ(Run("wait 0.5\n"), 30);
    Fresh();
    EXPECT_EQ(Run("wait 0.01\n"), 1) << "a part of a frame is a whole frame";
}

TEST_F(ScriptFixture, TheLongestWaitIsHeldInFullEvenAtTheShortestStep) {
    // A day at 0.1 ms a frame is 864 million frames: the count must neither wrap nor be skipped.
    ASSERT_TRUE(runner->LoadText("wait 86400\n", "test.txt", nullptr));
    // BeforeFrame is called without ticking the world, with its own shorter step. The 1000 calls
    // cover 0.1 s of the day, so the script must still be waiting.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(runner->BeforeFrame(world, 1e-4f)) << "frame " << i;
    EXPECT_FALSE(runner->finished());
}

// Only loading is tried: the test shows that these spellings are accepted, not that the keys act.
TEST_F(ScriptFixture, KeyNamesAreCheckedWithoutCaringForLetterCase) {
    for (const char* script :
         {"key space\n", "key ESCAPE\n", "keydown w\nkeyup W\n", "key F1\n", "key Return\n"}) {
        Fresh();
        std::string err;
        EXPECT_TRUE(runner->LoadText(script, "test.txt", &err)) << script << err;
    }
}

TEST_F(ScriptFixture, ARegisteredCheckRefusesABadLineBeforeAnythingRuns) {
    int calls = 0;
    // The first function carries out the command, the second judges its arguments while the script
    // loads. The comma expression counts the call and then returns true.
    runner->RegisterCommand(
        "place", [&](const std::vector<std::string>&, std::string*) { return ++calls, true; },
        [](const std::vector<std::string>& args, std::string* err) {
            if (args.size() == 1 && args[0] == "ok") return true;
            *err = "place wants ok";
            return false;
        });
    // The bad line comes last on purpose: a runner that checked each line only on reaching it
    // would already have called place and tapped the button.
    int frames = Run("place ok\ntap tapButton\nplace inf\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(calls, 0);
    // The check supplies only its own words; the runner puts the file name and line in front.
    EXPECT_EQ(runner->error(), "test.txt:3: place wants ok");
    EXPECT_EQ(Text("tapCountLabel"), "Taps: 0");
}

TEST_F(ScriptFixture, PressAndReleaseHoldAcrossFrames) {
    Run("press tapButton\nframes 10\n");
    // A press leaves its finger down under this id after the script has ended. No tap is counted
    // yet, because a click needs the release.
    EXPECT_TRUE(ui.pressedObject(ScriptRunner::kFingerId + 2) != nullptr);
    EXPECT_EQ(Text("tapCountLabel"), "Taps: 0");
    Fresh();
    // A fresh runner cannot release what another pressed; a whole script can.
    Input::Reset();
    // This frame lets the UI see that the held touch is gone before the next script presses again.
    // The final count of 1 also shows that the dropped touch was not taken for a tap.
    world.Tick(dt);
    Run("press tapButton\nframes 3\nrelease tapButton\n");
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(Text("tapCountLabel"), "Taps: 1");
}

TEST_F(ScriptFixture, JoystickIsHeldUntilTheNextJoystickCommand) {
    Joystick* j = GameObject::Find("demoJoystick")->GetComponent<Joystick>();
    Run("joystick 0.5 -0.5\nframes 5\n");
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-3f);
    EXPECT_NEAR(j->Vertical(), -0.5f, 1e-3f);
    EXPECT_EQ(Text("joystickLabel"), "Joystick: 0.50, -0.50");
    Fresh();
    Input::Reset();
    world.Tick(dt);
    // The stick goes from right to up without being let go in between, and "joystick 0 0" brings
    // both axes back to exactly 0.
    Run("joystick 1 0\nframes 2\njoystick 0 1\nframes 2\njoystick 0 0\n");
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(j->Horizontal(), 0);
    EXPECT_EQ(j->Vertical(), 0);
}

TEST_F(ScriptFixture, KeysDriveBoundControls) {
    // The demo UI binds Space to the tap button and Up to the accelerate slider. One second of Up
    // takes the slider to its full value, where it stays after keyup.
    Run("key Space\nkeydown Up\nwait 1\nkeyup Up\n");
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(Text("tapCountLabel"), "Taps: 1");
    EXPECT_EQ(SliderNamed("accelerateSlider")->value(), 1.0f);
}

TEST_F(ScriptFixture, RegisteredCommandsGetTheirArgumentsAndCanFail) {
    std::vector<std::string> got;
    // Registered without a check, so wrong arguments show only when the command runs. The quoted
    // file name must arrive as one argument, its space kept and its quotes removed.
    runner->RegisterCommand("dump", [&](const std::vector<std::string>& args, std::string* err) {
        got = args;
        if (args.size() != 1) {
            *err = "dump needs a file";
            return false;
        }
        return true;
    });
    Run("tap tapButton\ndump \"out file.json\"\n");
    EXPECT_FALSE(runner->failed()) << runner->error();
    EXPECT_EQ(got, (std::vector<std::string>{"out file.json"}));
    // Loaded into the same runner, without Fresh: a registered command has to outlast the script
    // it was first used in.
    Run("dump\n");
    EXPECT_EQ(runner->error(), "test.txt:1: dump needs a file");
}

TEST_F(ScriptFixture, QuitEndsTheScriptAndAsksTheWorldToStop) {
    // The first BeforeFrame handles quit and returns false, so no frame passes and the tap is not
    // reached. A quit is a normal end, not a failure.
    int frames = Run("quit\ntap tapButton\n");
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(runner->quitRequested());
    EXPECT_TRUE(world.quitRequested());
    EXPECT_FALSE(runner->failed());
}

TEST_F(ScriptFixture, LoadsFromAFileAndNamesItInErrors) {
    // The process id keeps test processes running side by side from writing the same file.
    std::string path = "/tmp/farm-script-test-" + std::to_string(::getpid()) + ".txt";
    ASSERT_TRUE(FileSystem::WriteText(path, "frames 1\nnope\n"));
    std::string err;
    EXPECT_FALSE(runner->Load(path, &err));
    EXPECT_EQ(err, path + ":2: unknown command 'nope'");
    FileSystem::Delete(path);
    // The same path again, now deleted: the reason differs, but the message must still name the
    // file.
    EXPECT_FALSE(runner->Load(path, &err));
    EXPECT_NE(err.find(path), std::string::npos);
}

TEST_F(ScriptFixture, WhatIsNotAScriptFileIsRefusedWithTheReason) {
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::string folder = "/tmp/farm-script-test-dir-" + std::to_string(::getpid());
    ASSERT_TRUE(FileSystem::CreateDirectories(folder));
    // /dev/zero has no end, so a loader that tried to read it whole would never return; it has to
    // be refused by its kind, before reading.
    const Case cases[] = {
        {folder, "it is a folder, not a file"},
        {"/dev/zero", "it is a device, not a file"},
        {"/nonexistent/play.txt", "no such file"},
    };
    for (const Case& c : cases) {
        Fresh();
        std::string err;
        EXPECT_FALSE(runner->Load(c.path, &err)) << c.path;
        // No line number here, unlike the parse errors: nothing was read that could have lines.
        EXPECT_EQ(err, "cannot read '" + c.path + "': " + c.reason);
        EXPECT_TRUE(runner->failed());
    }
    ::rmdir(folder.c_str());
}

} // namespace
