// Scripts against the UI demo: taps and drags go through the event system like a player's finger.
#include "FarmRun.h"

using namespace farmtest;

namespace {

// Each test gets a fresh fixture and so a folder of its own, which holds the script, the demo's
// data and the dumps.
class UiDemoScript : public ::testing::Test {
protected:
    // The script's file name matters: the demo's error messages begin with it, as in
    // "play.txt:2:", and the last test looks for that text. Repeated calls within one test reuse
    // the same file.
    FarmResult Play(const std::string& script) {
        std::string path = dir.Write("play.txt", script);
        return RunFarm("--headless --scene ui-demo --data-dir " + Quote(dir.path().string()) + " --script " +
                       Quote(path));
    }
    nlohmann::json Ui(const std::string& file) { return ReadJson(dir / file)["ui"]; }
    TempFolder dir;
};

TEST_F(UiDemoScript, TapsAndDragsReachTheControlsAndShowInTheDump) {
    FarmResult r = Play("frames 2\n"
                        "dump " +
                        dir / "before.json" +
                        "\n"
                        "tap tapButton\n"
                        "tap tapButton\n"
                        "tap tapButton\n"
                        "slider demoSlider 0.75\n"
                        "slider speedSlider 4\n"
                        "dump " +
                        dir / "after.json" + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto before = Ui("before.json");
    auto after = Ui("after.json");
    // This dump is the script's last step, so having it shows that every tap and drag before it
    // went through.
    ASSERT_TRUE(after.is_object()) << r.output;
    EXPECT_EQ(ReadJson(dir / "after.json")["scene"], "ui-demo");

    EXPECT_EQ(before["tapCountLabel"]["text"], "Taps: 0");
    EXPECT_EQ(after["tapCountLabel"]["text"], "Taps: 3");
    EXPECT_EQ(before["valueLabel"]["text"], "Value: 0.25");
    EXPECT_EQ(after["valueLabel"]["text"], "Value: 0.75");
    // The drag may land slightly off its target, so the slider and the fill image that follows it
    // get a small tolerance, while the speed slider must read exactly 4.
    EXPECT_NEAR(after["demoSlider"]["value"].get<double>(), 0.75, 1e-3);
    EXPECT_NEAR(after["fillImage"]["fillAmount"].get<double>(), 0.75, 1e-3);
    EXPECT_EQ(after["speedSlider"]["value"], 4.0);
    EXPECT_EQ(after["speedLabel"]["text"], "Speed: 4x");

    // Visibility, texts and colours of what was not touched.
    EXPECT_FALSE(after["hiddenButton"]["active"].get<bool>());
    // Active does not mean reachable: this button is shown, yet the last test expects a tap on it
    // to fail because a panel covers it.
    EXPECT_TRUE(after["coveredButton"]["active"].get<bool>());
    EXPECT_EQ(after["turkishLabel"]["text"], "Çiftlik, ağaç, şeker pancarı, İyi");
    auto color = after["turkishLabel"]["color"];
    ASSERT_EQ(color.size(), 4u);
    EXPECT_NEAR(color[1].get<double>(), 0.9, 1e-4);
    EXPECT_NEAR(color[2].get<double>(), 0.45, 1e-4);
    EXPECT_TRUE(after["Canvas"]["active"].get<bool>());
}

TEST_F(UiDemoScript, ReleasingTheDriveSliderSpringsItBackUnlessLeftAtFull) {
    // Two releases are compared. Let go at 0.6, the slider must be back at 0 within 3 seconds; let
    // go at 1, it must not have moved a second later.
    FarmResult r = Play("frames 2\n"
                        "slider accelerateSlider 0.6\n"
                        "dump " +
                        dir / "released.json" +
                        "\n"
                        "wait 3\n"
                        "dump " +
                        dir / "later.json" +
                        "\n"
                        "slider accelerateSlider 1\n"
                        "wait 1\n"
                        "dump " +
                        dir / "full.json" + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    double released = Ui("released.json")["accelerateSlider"]["value"];
    // The limit is half of 0.6, which leaves room for some springing between the release and the
    // dump.
    EXPECT_GT(released, 0.3) << "the drag put it near 0.6 before springing started";
    EXPECT_NEAR(Ui("later.json")["accelerateSlider"]["value"].get<double>(), 0.0, 1e-6);
    EXPECT_EQ(Ui("later.json")["accelerateLabel"]["text"], "0.00");
    EXPECT_NEAR(Ui("full.json")["accelerateSlider"]["value"].get<double>(), 1.0, 1e-6);
}

TEST_F(UiDemoScript, ControlsAFingerCannotReachFailTheScriptNamingTheLine) {
    struct Case {
        const char* what;
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"hidden", "frames 1\ntap hiddenButton\n", "play.txt:2: cannot touch 'hiddenButton': it is hidden"},
        {"covered", "tap coveredButton\n",
         "play.txt:1: cannot touch 'coveredButton': covered by 'coverPanel'"},
        {"no such object", "frames 1\n\nslider noSlider 1\n", "play.txt:3: unknown object 'noSlider'"},
        {"not a slider", "slider tapButton 1\n", "play.txt:1: 'tapButton' is not a slider"},
    };
    for (const Case& c : cases) {
        // The added dump would run only if the script went on after the failing command, so the
        // missing file proves that it stopped. All cases share the name, as none may create it.
        FarmResult r = Play(c.script + "dump " + dir / "never.json" + "\n");
        // Exactly 1 and not merely non-zero, so that a crash ending with another code does not
        // pass for a reported script error.
        EXPECT_EQ(r.exitCode, 1) << c.what << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.what << "\n" << r.output;
        EXPECT_FALSE(std::filesystem::exists(dir / "never.json"))
            << c.what << ": the script stops at the failure";
    }
}

} // namespace
