// Driving on the farm as a player does, end to end through the farm binary: harvesting and ploughing
// over the ground just worked, turning at full lock, parking, driving straight with a lowered plough and
// holding a steady speed on the keyboard.
#include "FarmRun.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

class PlayerDrive : public FarmScript {
protected:
    // Speeds of `vehicle` in the dumps name0 ... name(count-1).
    std::vector<double> Speeds(const std::string& name, int count, const std::string& vehicle) const {
        std::vector<double> speeds;
        for (int i = 0; i < count; ++i) {
            const json d = Dump(name + std::to_string(i));
            if (!d.is_object()) return {};
            speeds.push_back(Named(d["vehicles"], vehicle)["speed"].get<double>());
        }
        return speeds;
    }
    std::string Trace(const std::string& name, int count, double every) const {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += "wait " + std::to_string(every) + "\n" + D(name + std::to_string(i));
        return s;
    }
};

// The combine lowers a header on the field and drives across it at full throttle: the header's pass
// must not soften the ground its own wheels then roll on.
TEST_F(PlayerDrive, TheCombineKeepsItsWorkingSpeedAcrossTheFieldWithEitherHeader) {
    for (const char* header : {"GrainHeader", "MaizeHeader"}) {
        SCOPED_TRACE(header);
        const std::string trace = std::string("combine_") + header;
        FarmResult r =
            Play(std::string(kIntoTheCombine) + "place CombineHarvester 50 4 -40 0\n" + "place " + header +
                 " 50 4 -36.5 0\n"
                 "wait 0.6\n"
                 "tap attachButton\n"
                 "wait 1.5\n"
                 "tap workButton\n"
                 "wait 3\n" +
                 D(trace + "_start") + "slider accelerateSlider 1\nwait 3\n" + Trace(trace, 6, 2.0));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const json start = Dump(trace + "_start");
        ASSERT_TRUE(start.is_object()) << r.output;
        EXPECT_EQ(Named(start["implements"], header)["working"], true);
        const std::vector<double> speeds = Speeds(trace, 6, "CombineHarvester");
        ASSERT_EQ(speeds.size(), 6u);
        // Before, it stood still after 4 to 5 m; the header skimming the stubble makes it sway a little
        // about its working cap of 2.2 m/s.
        double sum = 0.0;
        for (double s : speeds) {
            EXPECT_GT(s, 1.2);
            sum += s;
        }
        EXPECT_GT(sum / speeds.size(), 1.6);
        const json last = Dump(trace + "5");
        EXPECT_GT(Horizontal(Named(last["vehicles"], "CombineHarvester")["position"],
                             Named(start["vehicles"], "CombineHarvester")["position"]),
                  20.0);
    }
}

// Ploughing in circles at full lock, the small tractor's wheels run over the furrows it just turned
// and its plough follows: it keeps its pace lap after lap.
TEST_F(PlayerDrive, ATractorPloughingInCirclesKeepsMovingOverItsOwnFurrows) {
    FarmResult r = Play("frames 3\n"
                        "tap enterTractorButton\n"
                        "place Plough 60 4 -30 0\n"
                        "place SmallTractor 60 4.05 -28 0\n"
                        "wait 1.5\n"
                        "tap attachButton\n"
                        "wait 2\n"
                        "tap workButton\n"
                        "wait 3\n"
                        "slider accelerateSlider 1\n"
                        "keydown D\n"
                        "wait 15\n" +
                        Trace("circle", 16, 3.0));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<double> speeds = Speeds("circle", 16, "SmallTractor");
    ASSERT_EQ(speeds.size(), 16u) << r.output;
    const json first = Dump("circle0");
    EXPECT_EQ(Named(first["implements"], "Plough")["working"], true);
    for (double s : speeds)
        EXPECT_GT(s, 1.0) << "the plough's working cap is 2.5 m/s";
}

// The small tractor with the plough raised behind it, left alone with the engine running and then
// after the player has got out: it stays where it stopped.
TEST_F(PlayerDrive, AParkedTractorWithARaisedPloughStaysWhereItIs) {
    FarmResult r = Play("frames 3\n"
                        "tap enterTractorButton\n"
                        "place Plough 60 4 -30 0\n"
                        "place SmallTractor 60 4.05 -28 0\n"
                        "wait 1.5\n"
                        "tap attachButton\n"
                        "wait 4\n" +
                        D("idle") + "wait 30\n" + D("idled") + "tap exitTractorButton\nwait 2\n" + D("left") +
                        "wait 30\n" + D("parked"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json idle = Dump("idle");
    ASSERT_TRUE(idle.is_object()) << r.output;
    EXPECT_EQ(Named(idle["vehicles"], "SmallTractor")["hitched"], json::array({"Plough"}));
    EXPECT_EQ(Named(idle["implements"], "Plough")["working"], false) << "raised, not working";
    auto at = [&](const char* name) { return Named(Dump(name)["vehicles"], "SmallTractor")["position"]; };
    // Before, it crept about a metre in each half minute.
    EXPECT_LT(Horizontal(at("idled"), at("idle")), 0.03) << "entered, no input";
    const json left = Dump("left");
    EXPECT_EQ(Named(left["vehicles"], "SmallTractor")["entered"], false);
    EXPECT_LT(Horizontal(at("parked"), at("left")), 0.03) << "after the player got out";
}

// With the steering centred each lowered mounted implement is pulled straight behind the small tractor
// for 40 m and more: none of them turns it off its line.
TEST_F(PlayerDrive, ALoweredImplementKeepsTheTractorOnItsLine) {
    for (const char* implement : {"Plough", "Cultivator", "Planter"}) {
        SCOPED_TRACE(implement);
        const std::string name = implement;
        FarmResult r = Play("frames 3\n"
                            "tap enterTractorButton\n"
                            "place " +
                            name +
                            " 60 4 -45 0\n"
                            "place SmallTractor 60 4.05 -43 0\n"
                            "wait 1.5\n"
                            "tap attachButton\n"
                            "wait 2\n"
                            "tap workButton\n"
                            "wait 3\n" +
                            D(name + "_from") + "slider accelerateSlider 1\nwait 3\n" + D(name + "_start") +
                            "wait 27\n" + D(name + "_end"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const json from = Dump(name + "_from");
        ASSERT_TRUE(from.is_object()) << r.output;
        EXPECT_EQ(Named(from["implements"], name)["working"], true);
        const json startDump = Dump(name + "_start"), endDump = Dump(name + "_end");
        const json& start = Named(startDump["vehicles"], "SmallTractor");
        const json& end = Named(endDump["vehicles"], "SmallTractor");
        EXPECT_GT(Horizontal(end["position"], start["position"]), 25.0);
        // The plough turned it 11 degrees over 70 m before.
        EXPECT_LT(std::fabs(HeadingChange(start["yaw"].get<double>(), end["yaw"].get<double>())), 2.0);
    }
}

// A keyboard player taps W three times and lets go: the tractor settles at three tenths of its top
// speed and holds it, drives on when the steering is turned and the game paused and resumed, slows a
// notch with S and stops once S is held down to neutral.
TEST_F(PlayerDrive, TheKeyboardThrottleHoldsASteadySpeed) {
    const std::string tapW = "keydown W\nframes 1\nkeyup W\nframes 2\n";
    FarmResult r = Play("frames 3\n"
                        "tap enterTractorButton\n"
                        "place SmallTractor 60 4.05 -40 0\n"
                        "wait 1\n" +
                        tapW + tapW + tapW + "wait 6\n" + D("w3a") + "wait 3\n" + D("w3b") +
                        "keydown D\nwait 1\nkeyup D\nwait 2\n" + D("turned") +
                        "key Escape\nwait 1\nkey Escape\nwait 2\n" + D("resumed") +
                        "keydown S\nframes 1\nkeyup S\nwait 5\n" + D("s1") +
                        "keydown S\nwait 2\nkeyup S\nwait 4\n" + D("stopped"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto vehicle = [&](const char* name) { return Named(Dump(name)["vehicles"], "SmallTractor"); };
    const json a = vehicle("w3a"), b = vehicle("w3b");
    ASSERT_TRUE(a.is_object()) << r.output;
    // Classic 55: 6.5 m/s at full throttle. Before, a short press gave a crawl or, held 1.1 s, full speed.
    EXPECT_NEAR(a["speed"].get<double>(), 0.3 * 6.5, 0.25);
    EXPECT_NEAR(b["speed"].get<double>(), a["speed"].get<double>(), 0.15) << "it holds the speed";
    EXPECT_NEAR(Dump("w3b")["ui"]["accelerateSlider"]["value"].get<double>(), 0.3, 1e-3)
        << "three notches, kept";
    EXPECT_GT(vehicle("turned")["speed"].get<double>(), 1.2);
    EXPECT_GT(vehicle("resumed")["speed"].get<double>(), 1.2) << "the notch stays through a pause";
    EXPECT_NEAR(vehicle("s1")["speed"].get<double>(), 0.2 * 6.5, 0.25);
    EXPECT_LT(vehicle("stopped")["speed"].get<double>(), 0.05) << "held S stops at neutral, not in reverse";
}

// Highest tilt (degrees from upright) of `vehicle` in the dumps name0 ... name(count-1).
double MostTilt(const FarmScript& f, const std::function<json(const std::string&)>& dump,
                const std::string& name, int count, const std::string& vehicle) {
    double most = 0.0;
    for (int i = 0; i < count; ++i) {
        const json d = dump(name + std::to_string(i));
        if (!d.is_object()) return 180.0;
        most = std::max(most, Named(d["vehicles"], vehicle)["tilt"].get<double>());
    }
    (void)f;
    return most;
}

// Every vehicle of the farm at its top speed, then the steering held at full lock to one side: it
// turns on a wide circle and stays on its wheels, forwards and in reverse.
TEST_F(PlayerDrive, NoVehicleRollsOverAtFullLockAtAnySpeed) {
    struct Case {
        const char* vehicle;
        int taps;             // the enter button, then the vehicle change button
        const char* throttle; // the accelerate slider's value; negative: full reverse
        const char* steer;    // the key held
    };
    const Case cases[] = {
        {"SmallTractor", 1, "1", "D"},     {"LargeTractor", 2, "1", "D"},    {"LargeTractor", 2, "1", "A"},
        {"CombineHarvester", 3, "1", "D"}, {"ForageHarvester", 4, "1", "A"}, {"CrawlerTractor", 5, "1", "D"},
        {"LargeTractor", 2, "-0.2", "D"},  {"SmallTractor", 1, "-0.2", "A"},
    };
    for (const Case& c : cases) {
        const std::string trace =
            std::string(c.vehicle) + "_" + c.steer + "_" + (c.throttle[0] == '-' ? "back" : "on");
        SCOPED_TRACE(trace);
        std::string script = "frames 3\ntap enterTractorButton\nframes 3\n";
        for (int i = 1; i < c.taps; ++i)
            script += "tap changeTractorButton\nframes 3\n";
        // Full reverse from the keyboard: four notches of S, which stay.
        script += std::string("place ") + c.vehicle + " 70 4.05 -40 0\nwait 1\n";
        if (c.throttle[0] == '-')
            for (int i = 0; i < 4; ++i)
                script += "keydown S\nframes 1\nkeyup S\nframes 2\n";
        else
            script += std::string("slider accelerateSlider ") + c.throttle + "\n";
        script += "wait 8\n" + D(trace + "_fast") + "keydown " + c.steer + "\n" + Trace(trace, 12, 0.5);
        FarmResult r = Play(script);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const json fast = Dump(trace + "_fast");
        ASSERT_TRUE(fast.is_object()) << r.output;
        EXPECT_EQ(fast["vehicles"][c.taps - 1]["name"], c.vehicle);
        EXPECT_GT(Named(fast["vehicles"], c.vehicle)["speed"].get<double>(), 2.0) << "at speed";
        // The large tractor lay on its side within 1.5 s before.
        EXPECT_LT(MostTilt(
                      *this, [&](const std::string& n) { return Dump(n); }, trace, 12, c.vehicle),
                  20.0);
        const json last = Dump(trace + "11");
        EXPECT_GT(std::fabs(HeadingChange(Named(fast["vehicles"], c.vehicle)["yaw"].get<double>(),
                                          Named(last["vehicles"], c.vehicle)["yaw"].get<double>())),
                  15.0)
            << "it still turns";
    }
}

// The large tractor with the two trailers chained behind it, at top speed and then full lock.
TEST_F(PlayerDrive, ATractorWithTwoTrailersStaysOnItsWheelsAtFullLock) {
    FarmResult r =
        Play("frames 3\n"
             "tap enterTractorButton\nframes 3\ntap changeTractorButton\nframes 3\n"
             "place LargeTractor 70 4.05 -30 0\n"
             "place TippingTrailer 70 4 -34.66 0\n"
             "place SecondTrailer 70 4 -41.07 0\n"
             "wait 1.5\n"
             "tap attachButton\n"
             "wait 1.5\n"
             "tap attachButton\n"
             "wait 1.5\n" +
             D("chain") + "slider accelerateSlider 1\nwait 8\nkeydown D\n" + Trace("turn", 12, 0.5));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json chain = Dump("chain");
    ASSERT_TRUE(chain.is_object()) << r.output;
    EXPECT_EQ(Named(chain["vehicles"], "LargeTractor")["hitched"],
              json::array({"TippingTrailer", "SecondTrailer"}));
    EXPECT_LT(MostTilt(
                  *this, [&](const std::string& n) { return Dump(n); }, "turn", 12, "LargeTractor"),
              20.0);
    const json last = Dump("turn11");
    for (const char* trailer : {"TippingTrailer", "SecondTrailer"}) {
        SCOPED_TRACE(trailer);
        EXPECT_EQ(Named(last["implements"], trailer)["attachedTo"], "LargeTractor");
    }
}

// On the steep bank outside the fence a tractor turned across the slope goes over. The reset button
// shows only then, in the player's language; its key puts the tractor back on its wheels beside
// where it lay, the button goes, and the tractor drives off.
TEST_F(PlayerDrive, ATractorOnItsSideIsPutBackOnItsWheelsByThePlayer) {
    struct Case {
        const char* lang;
        const char* caption;
        const char* how; // the button's tap or its key
    };
    const Case cases[] = {{"en", "Reset Vehicle", "key X"},
                          {"tr", "Aracı Doğrult", "tap resetVehicleButton"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const std::string name = c.lang;
        const std::string path =
            dir.Write(name + ".txt", "frames 3\n"
                                     "tap enterTractorButton\n"
                                     "place SmallTractor 251 60 60 0\n"
                                     "wait 4\n" +
                                         D(name + "_bank") +
                                         "slider accelerateSlider 1\n"
                                         "keydown D\n"
                                         "wait 6\n"
                                         "keyup D\n"
                                         "slider accelerateSlider 0\n"
                                         "wait 1\n" +
                                         D(name + "_over") + c.how + "\nwait 3\n" + D(name + "_reset") +
                                         "slider accelerateSlider 1\nwait 4\n" + D(name + "_away"));
        FarmResult r = RunFarm("--headless --scene Farming --lang " + name + " --data-dir " +
                               Quote(dir.path().string()) + " --script " + Quote(path));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const json bank = Dump(name + "_bank"), over = Dump(name + "_over"), reset = Dump(name + "_reset");
        ASSERT_TRUE(bank.is_object()) << r.output;
        EXPECT_LT(Named(bank["vehicles"], "SmallTractor")["tilt"].get<double>(), 45.0)
            << "standing on the bank";
        EXPECT_EQ(bank["ui"]["resetVehicleButton"]["active"], false) << "not while it stands";
        const json& lying = Named(over["vehicles"], "SmallTractor");
        ASSERT_GT(lying["tilt"].get<double>(), 60.0) << "over on its side";
        EXPECT_EQ(over["ui"]["resetVehicleButton"]["active"], true);
        EXPECT_EQ(over["ui"]["text_ResetVehicle"]["text"], c.caption);
        const json& upright = Named(reset["vehicles"], "SmallTractor");
        EXPECT_LT(upright["tilt"].get<double>(), 35.0) << "on its wheels, across the bank's slope";
        EXPECT_LT(Horizontal(upright["position"], lying["position"]), 4.0) << "beside where it lay";
        EXPECT_EQ(reset["ui"]["resetVehicleButton"]["active"], false);
        EXPECT_EQ(upright["entered"], true);
        EXPECT_GT(Horizontal(Named(Dump(name + "_away")["vehicles"], "SmallTractor")["position"],
                             upright["position"]),
                  0.4)
            << "it drives again, slowly up the bank's foot";
    }
}

} // namespace
