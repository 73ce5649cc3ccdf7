// Hitching and working on the farm, end to end through the farm binary: the small tractor backed up to
// the plough is offered it, the attach button hitches it, the work button lowers it and it works while
// the tractor drives, and the attach button lets it go again, parked where it was dropped. Under Xvfb
// the same run is photographed with the plough lowered behind the tractor and the work buttons on screen.
#include "FarmRun.h"
#include "WindowRun.h"

#include <string>

using namespace farmtest;
using nlohmann::json;

namespace {

// The plough stands at (-15, 4, -12) with its hitch end to the north; here the tractor's drawbar is
// half a metre from the plough's hitch point, the tractor facing away from it.
const char* const kBackUpToThePlough = "frames 3\n"
                                       "tap enterTractorButton\n"
                                       "place SmallTractor -15 4.05 -10 0\n"
                                       "wait 1.5\n";

const json kGreen = json::array({0.0, 1.0, 0.0, 1.0});
const json kRed = json::array({1.0, 0.0, 0.0, 1.0});

class FarmWork : public FarmScript {};

TEST_F(FarmWork, HitchWorkAndParkThePlough) {
    FarmResult r = Play(std::string(kBackUpToThePlough) + D("offered") +
                        "tap attachButton\n"
                        "wait 1.5\n" +
                        D("hitched") +
                        "tap workButton\n"
                        "keydown W\n"
                        "wait 3\n"
                        "keyup W\n" +
                        D("working") +
                        "tap attachButton\n"
                        "wait 1.5\n" +
                        D("unhitched") + "wait 2\n" + D("parked"));
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json offered = Dump("offered");
    ASSERT_TRUE(offered.is_object()) << r.output;
    EXPECT_EQ(offered["ui"]["attachButton"]["active"], true);
    EXPECT_EQ(offered["ui"]["attachButton"]["color"], kGreen);
    EXPECT_EQ(offered["ui"]["hitchMarker"]["active"], true) << "the marker shows where the offered point is";
    EXPECT_EQ(Named(offered["vehicles"], "SmallTractor")["hitched"], json::array());

    const json hitched = Dump("hitched");
    const json& tractor = Named(hitched["vehicles"], "SmallTractor");
    EXPECT_EQ(tractor["hitched"], json::array({"Plough"}));
    const json& plough = Named(hitched["implements"], "Plough");
    ASSERT_TRUE(plough.is_object());
    EXPECT_EQ(plough["attachedTo"], "SmallTractor");
    EXPECT_EQ(plough["working"], false);
    EXPECT_EQ(hitched["ui"]["attachButton"]["color"], kRed) << "pressing it now unhitches";
    EXPECT_EQ(hitched["ui"]["workButton"]["active"], true);
    EXPECT_EQ(hitched["ui"]["changeSeedButton"]["active"], false) << "a plough sows nothing";
    EXPECT_EQ(hitched["ui"]["hitchMarker"]["active"], false);

    const json working = Dump("working");
    const json& workingPlough = Named(working["implements"], "Plough");
    EXPECT_EQ(workingPlough["working"], true);
    EXPECT_GT(Horizontal(Named(working["vehicles"], "SmallTractor")["position"], tractor["position"]), 1.0);
    EXPECT_GT(Horizontal(workingPlough["position"], plough["position"]), 1.0) << "the plough is pulled along";

    const json unhitched = Dump("unhitched");
    EXPECT_EQ(Named(unhitched["vehicles"], "SmallTractor")["hitched"], json::array());
    const json& dropped = Named(unhitched["implements"], "Plough");
    EXPECT_TRUE(dropped["attachedTo"].is_null());
    EXPECT_EQ(dropped["attached"], false);
    EXPECT_EQ(dropped["working"], false);
    EXPECT_EQ(unhitched["ui"]["activeImplementIndexText"]["text"], "1/0");

    // It stays where it was let go while the tractor rolls on.
    const json parked = Dump("parked");
    EXPECT_LT(Horizontal(Named(parked["implements"], "Plough")["position"], dropped["position"]), 0.05);
}

// The three-point hitch through a whole round: the attach button blends the plough onto the arm ends
// within about half a second and the arms lift it to transport; the work button lowers it until its
// hitch point reaches the working height, with the tractor's speed cap down to the plough's working
// speed while it works; pressed again it lifts the plough back to transport height and the motor's cap
// returns; the attach button parks it with the arms back at rest.
TEST_F(FarmWork, TheArmsLowerThePloughToWorkAndLiftItBack) {
    FarmResult r = Play(std::string(kBackUpToThePlough) + D("offered") +
                        "tap attachButton\n"
                        "frames 31\n" +
                        D("blended") + "wait 2.5\n" + D("transport") +
                        "tap workButton\n"
                        "wait 3\n" +
                        D("lowered") +
                        "keydown W\n"
                        "wait 4\n" +
                        D("pulling") +
                        "keyup W\n"
                        "wait 1.5\n"
                        "tap workButton\n"
                        "wait 3\n" +
                        D("raised") +
                        "tap attachButton\n"
                        "wait 2\n" +
                        D("parked") + "wait 1\n" + D("stillParked"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto tractorIn = [](const json& dump) { return Named(dump["vehicles"], "SmallTractor"); };
    auto ploughIn = [](const json& dump) { return Named(dump["implements"], "Plough"); };
    auto height = [&](const json& dump) { return ploughIn(dump)["hitchHeight"].get<double>(); };

    const json offered = Dump("offered");
    ASSERT_TRUE(offered.is_object()) << r.output;
    const json& standing = ploughIn(offered);
    const double minHeight = standing["minHeight"], maxHeight = standing["maxHeight"];
    const double workSpeed = standing["maxWorkMagnitude"];
    const double motorCap = tractorIn(offered)["maxMagnitude"];
    const double restAngle = tractorIn(offered)["rotationAmount"];
    ASSERT_LT(minHeight, maxHeight);
    ASSERT_GT(workSpeed, 0.0);
    ASSERT_LT(workSpeed, motorCap) << "a plough that works faster than the tractor drives shows nothing";
    // The hitch point stands clear of the arm ends, so the blend has something to do.
    EXPECT_GT(Distance(standing["hitchPoint"], tractorIn(offered)["backHitch"]), 0.1);

    const json blended = Dump("blended");
    EXPECT_EQ(tractorIn(blended)["hitched"], json::array({"Plough"}));
    EXPECT_LT(Distance(ploughIn(blended)["hitchPoint"], tractorIn(blended)["backHitch"]), 0.05)
        << "half a second after the tap the plough hangs on the arm ends";

    // Hitched and idle, it is carried at transport height.
    const json transport = Dump("transport");
    EXPECT_GE(height(transport), maxHeight - 0.02);
    EXPECT_GT(tractorIn(transport)["rotationAmount"].get<double>(), restAngle) << "the arms lift";
    EXPECT_EQ(tractorIn(transport)["maxMagnitude"], motorCap);
    EXPECT_EQ(ploughIn(transport)["working"], false);

    // Lowered into work: the arms stop where the hitch reaches the working height, not at their stop.
    const json lowered = Dump("lowered");
    EXPECT_EQ(ploughIn(lowered)["working"], true);
    EXPECT_LE(height(lowered), minHeight + 0.01);
    EXPECT_GT(height(lowered), minHeight - 0.05);
    EXPECT_LT(tractorIn(lowered)["rotationAmount"].get<double>(), restAngle);
    EXPECT_EQ(tractorIn(lowered)["maxMagnitude"], workSpeed);
    EXPECT_LT(Distance(ploughIn(lowered)["hitchPoint"], tractorIn(lowered)["backHitch"]), 0.05);

    // Full throttle is held to the working speed, and the arms hold the plough where it works.
    const json pulling = Dump("pulling");
    EXPECT_GT(Horizontal(tractorIn(pulling)["position"], tractorIn(lowered)["position"]), 2.0);
    EXPECT_LE(tractorIn(pulling)["speed"].get<double>(), workSpeed + 0.2);
    EXPECT_NEAR(height(pulling), height(lowered), 0.05);
    EXPECT_EQ(tractorIn(pulling)["rotationAmount"], tractorIn(lowered)["rotationAmount"]);

    const json raised = Dump("raised");
    EXPECT_EQ(ploughIn(raised)["working"], false);
    EXPECT_GE(height(raised), maxHeight - 0.02);
    EXPECT_EQ(tractorIn(raised)["maxMagnitude"], motorCap) << "the motor's own cap once the work stops";

    const json parked = Dump("parked");
    EXPECT_EQ(tractorIn(parked)["hitched"], json::array());
    EXPECT_TRUE(ploughIn(parked)["attachedTo"].is_null());
    EXPECT_EQ(ploughIn(parked)["attached"], false);
    EXPECT_EQ(tractorIn(parked)["rotationAmount"], restAngle) << "the empty arms back at rest";
    EXPECT_EQ(tractorIn(parked)["maxMagnitude"], motorCap);
    EXPECT_LT(Distance(ploughIn(Dump("stillParked"))["position"], ploughIn(parked)["position"]), 0.02);
}

// Let go from the arms, the plough comes down on its support legs and stands at the height it stood at
// before it was hitched, from transport height as from work.
// (Thin feet, pushed down by the support clip while the dropped plough already rested on them, once went
// through the ground and the plough settled on its headstock, half a metre low.)
TEST_F(FarmWork, AParkedPloughStandsOnItsLegs) {
    for (const char* lastPress : {"", "tap workButton\nwait 3\n"}) {
        SCOPED_TRACE(*lastPress ? "let go while working" : "let go at transport height");
        FarmResult r = Play(std::string(kBackUpToThePlough) + D("standing") +
                            "tap attachButton\n"
                            "wait 2.5\n" +
                            lastPress +
                            "tap attachButton\n"
                            "wait 3\n" +
                            D("parked"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const json standing = Dump("standing"), parked = Dump("parked");
        const json& before = Named(standing["implements"], "Plough");
        const json& after = Named(parked["implements"], "Plough");
        ASSERT_TRUE(after.is_object()) << r.output;
        EXPECT_NEAR(after["hitchPoint"][1].get<double>(), before["hitchPoint"][1].get<double>(), 0.08);
        EXPECT_NEAR(after["position"][1].get<double>(), before["position"][1].get<double>(), 0.08);
    }
}

// On a desktop Q, R, T and G press the attach, work, index and change-seed buttons.
TEST_F(FarmWork, TheKeysPressTheWorkButtons) {
    FarmResult r = Play(std::string(kBackUpToThePlough) +
                        "key Q\n"
                        "wait 1.5\n"
                        "key R\n"
                        "frames 5\n" +
                        D("working") +
                        "key R\n"
                        "key T\n"
                        "key G\n"
                        "frames 5\n" +
                        D("stopped") +
                        "key Q\n"
                        "frames 5\n" +
                        D("unhitched"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json working = Dump("working");
    ASSERT_TRUE(working.is_object()) << r.output;
    EXPECT_EQ(Named(working["vehicles"], "SmallTractor")["hitched"], json::array({"Plough"}));
    EXPECT_EQ(Named(working["implements"], "Plough")["working"], true);
    // T and G find no shown button for a single plough: nothing changes.
    const json stopped = Dump("stopped");
    EXPECT_EQ(Named(stopped["implements"], "Plough")["working"], false);
    EXPECT_EQ(Named(stopped["vehicles"], "SmallTractor")["activeAttached"], 0);
    EXPECT_EQ(Named(Dump("unhitched")["vehicles"], "SmallTractor")["hitched"], json::array());
}

// The combine at work with its header, then the change to the forage harvester, which has nothing
// hitched: the combine's work button names the press that stops it, the harvester shows no work button
// at all (it showed Start Work with the combine's orange gear, and pressing it only flipped the icon).
TEST_F(FarmWork, AVehicleWithNothingHitchedShowsNoWorkButtonAfterAWorkingCombine) {
    FarmResult r = Play("frames 3\n"
                        "tap enterTractorButton\n"
                        "tap changeTractorButton\n"
                        "frames 3\n"
                        "tap changeTractorButton\n"
                        "frames 3\n"
                        "place CombineHarvester 50 4 -10 0\n"
                        "place GrainHeader 50 4 -6.5 0\n"
                        "wait 0.6\n"
                        "tap attachButton\n"
                        "wait 1\n" +
                        D("hitched") +
                        "tap workButton\n"
                        "wait 1\n" +
                        D("working") +
                        "tap changeTractorButton\n"
                        "wait 1\n" +
                        D("harvester"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json hitched = Dump("hitched");
    ASSERT_TRUE(hitched.is_object()) << r.output;
    EXPECT_EQ(Named(hitched["vehicles"], "CombineHarvester")["hitched"], json::array({"GrainHeader"}));
    EXPECT_EQ(hitched["ui"]["workButton"]["active"], true);
    EXPECT_EQ(hitched["ui"]["text_StartWork"]["text"], "Start Work");

    const json working = Dump("working");
    EXPECT_EQ(Named(working["implements"], "GrainHeader")["working"], true);
    EXPECT_EQ(working["ui"]["text_StartWork"]["text"], "Stop Work") << "a press now stops the work";

    const json harvester = Dump("harvester");
    EXPECT_EQ(harvester["activeVehicle"], 3) << "the forage harvester";
    EXPECT_EQ(Named(harvester["vehicles"], "ForageHarvester")["hitched"], json::array());
    EXPECT_EQ(harvester["ui"]["workButton"]["active"], false) << "nothing to work";
    EXPECT_EQ(harvester["ui"]["changeSeedButton"]["active"], false);
    EXPECT_EQ(harvester["ui"]["indexButton"]["active"], false);
}

// The tipping trailer stands 10 m behind the small tractor on the field: the marker shows the way and
// the distance to its drawbar at once, though nothing is in reach to attach, and counts down as the
// player reverses onto it, until the attach button offers the trailer (green) once in reach. Before,
// the marker showed only with that offer, within about a metre, so the drawbar had to be found blind.
TEST_F(FarmWork, TheMarkerLeadsAReversingTractorToATrailerFromTenMetres) {
    constexpr int kDumps = 12;
    std::string script = "frames 3\n"
                         "tap enterTractorButton\n"
                         "place SmallTractor 40 4.05 -30 0\n"
                         "place TippingTrailer 40 4 -44.4 0\n"
                         "wait 1\n" +
                         D("placed") + "keydown S\n";
    for (int i = 0; i < kDumps; ++i)
        script += "wait 0.5\n" + D("reversing" + std::to_string(i));
    script += "keyup S\n";
    FarmResult r = Play(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    auto distance = [](const json& d) {
        return Distance(Named(d["vehicles"], "SmallTractor")["lowHitch"],
                        Named(d["implements"], "TippingTrailer")["hitchPoint"]);
    };
    auto shownMetres = [](const json& d) {
        return std::stod(d["ui"]["hitchMarkerText"]["text"].get<std::string>());
    };
    const json placed = Dump("placed");
    ASSERT_TRUE(placed.is_object()) << r.output;
    EXPECT_GT(distance(placed), 10.0);
    EXPECT_EQ(placed["ui"]["hitchMarker"]["active"], true) << "shown from 10 m";
    EXPECT_NEAR(shownMetres(placed), distance(placed), 0.15);
    EXPECT_EQ(placed["ui"]["attachButton"]["active"], false) << "the attach itself waits for the reach";

    bool offered = false;
    for (int i = 0; i < kDumps && !offered; ++i) {
        SCOPED_TRACE("dump " + std::to_string(i));
        const json d = Dump("reversing" + std::to_string(i));
        ASSERT_TRUE(d.is_object());
        EXPECT_EQ(d["ui"]["hitchMarker"]["active"], true);
        // The label may lag the dump by one look (a quarter of a second at under 2.5 m/s).
        EXPECT_NEAR(shownMetres(d), distance(d), 0.7);
        offered = d["ui"]["attachButton"]["active"] == true;
        if (offered) {
            EXPECT_EQ(d["ui"]["attachButton"]["color"], kGreen);
            EXPECT_LT(distance(d), 1.2) << "offered only within the search's reach";
        }
    }
    EXPECT_TRUE(offered) << "reversed onto the drawbar, the trailer is offered";
}

// The dumped screen rectangle of a UI object ([x, y, width, height], y up) as fractions, y down.
struct Box {
    double x0, y0, x1, y1;
};
Box BoxOf(const json& rect, double width, double height) {
    const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    return {x / width, 1.0 - (y + h) / height, (x + w) / width, 1.0 - y / height};
}

TEST(FarmWorkScreenshot, TheLoweredPloughBehindTheTractorWithTheWorkButtons) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder dir;
    dir.Write("preferences.txt", "Hours=12\nMinutes=0\n");
    const std::string png = dir / "plough.png";
    FarmResult r = PlayFarmInWindow(dir, std::string(kBackUpToThePlough) +
                                             "tap attachButton\n"
                                             "wait 1.5\n"
                                             "tap workButton\n"
                                             "keydown W\n"
                                             "wait 2.5\n"
                                             "keyup W\n"
                                             "wait 0.5\n"
                                             "screenshot " +
                                             png +
                                             "\n"
                                             "dump " +
                                             dir / "shot.json" + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    KeepScreenshot(png, "plough.png");
    Picture p;
    ASSERT_TRUE(DecodePng(png, p)) << r.output;
    ASSERT_EQ(p.width, 960);
    ASSERT_EQ(p.height, 540);
    EXPECT_GT(DistinctColours(p), 200u) << "a flat picture";

    const json shot = ReadJson(dir / "shot.json");
    ASSERT_TRUE(shot.is_object());
    EXPECT_EQ(Named(shot["implements"], "Plough")["working"], true);
    // The attach button in its unhitch red, and the work icon in its working orange, where the HUD
    // says they are.
    const json& ui = shot["ui"];
    ASSERT_EQ(ui["attachButton"]["active"], true);
    ASSERT_EQ(ui["workIcon"]["active"], true);
    const Box attach = BoxOf(ui["attachButton"]["rect"], p.width, p.height);
    EXPECT_GT(Share(p, attach.x0, attach.y0, attach.x1, attach.y1,
                    [](const uint8_t* c) { return c[0] > 200 && c[1] < 60 && c[2] < 60; }),
              0.5);
    const Box icon = BoxOf(ui["workIcon"]["rect"], p.width, p.height);
    EXPECT_GT(Share(p, icon.x0, icon.y0, icon.x1, icon.y1,
                    [](const uint8_t* c) { return c[0] > 200 && c[1] > 120 && c[1] < 200 && c[2] < 60; }),
              0.2);
    // The plough's blue frame below the middle, between the tractor and the camera.
    EXPECT_GT(Share(p, 0.35, 0.55, 0.65, 1.0,
                    [](const uint8_t* c) { return c[2] > 90 && c[2] > c[0] + 40 && c[2] > c[1] + 20; }),
              0.02)
        << "no plough in view";
}

// The far cue photographed: ten metres short of the tipping trailer, with nothing yet in reach, the
// marker stands under the load bar with its orange arrow and the distance, where the HUD says.
TEST(FarmWorkScreenshot, TheMarkerPointsTheWayToATrailerTenMetresBehind) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    TempFolder dir;
    dir.Write("preferences.txt", "Hours=12\nMinutes=0\n");
    const std::string png = dir / "cue.png";
    FarmResult r = PlayFarmInWindow(dir, "frames 3\n"
                                         "tap enterTractorButton\n"
                                         "place SmallTractor 40 4.05 -30 0\n"
                                         "place TippingTrailer 40 4 -44.4 0\n"
                                         "wait 1\n"
                                         "screenshot " +
                                             png + "\ndump " + dir / "shot.json" + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    KeepScreenshot(png, "hitch-cue.png");
    Picture p;
    ASSERT_TRUE(DecodePng(png, p)) << r.output;
    ASSERT_EQ(p.width, 960);
    ASSERT_EQ(p.height, 540);
    EXPECT_GT(DistinctColours(p), 200u) << "a flat picture";

    const json shot = ReadJson(dir / "shot.json");
    ASSERT_TRUE(shot.is_object());
    const json& ui = shot["ui"];
    EXPECT_EQ(ui["attachButton"]["active"], false) << "nothing in reach yet";
    ASSERT_EQ(ui["hitchMarker"]["active"], true);
    EXPECT_EQ(ui["hitchMarkerText"]["text"], "10.3 m");
    const Box arrow = BoxOf(ui["hitchMarkerArrow"]["rect"], p.width, p.height);
    EXPECT_GT(Share(p, arrow.x0, arrow.y0, arrow.x1, arrow.y1,
                    [](const uint8_t* c) { return c[0] > 200 && c[1] > 120 && c[1] < 200 && c[2] < 60; }),
              0.04)
        << "no orange arrow where the marker stands";
}

// The dump's unit sections follow a hitch and a working pass as the player plays them: the search
// stops once the plough hangs on the arms, the arms go down with the work button and the drive pulls
// against the plough's speed cap.
TEST_F(FarmWork, TheDumpsUnitSectionsFollowHitchAndWork) {
    FarmResult r = Play(std::string(kBackUpToThePlough) + D("offered") +
                        "tap attachButton\n"
                        "wait 1.5\n" +
                        D("hitched") +
                        "tap workButton\n"
                        "keydown W\n"
                        "wait 3\n" +
                        D("working") + "keyup W\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const json offered = Named(Dump("offered")["vehicles"], "SmallTractor");
    ASSERT_TRUE(offered.is_object()) << r.output;
    EXPECT_EQ(offered["hitch"]["searching"], true);
    EXPECT_FALSE(offered["hitch"]["ready"].is_null());
    EXPECT_EQ(offered["hitch"]["mountedJoints"], 0);
    EXPECT_GT(offered["drive"]["hp"], 0);
    EXPECT_EQ(offered["cameras"]["activeCam"], 0);
    EXPECT_EQ(offered["tank"]["capacity"], 0.0);

    const json hitched = Named(Dump("hitched")["vehicles"], "SmallTractor");
    EXPECT_EQ(hitched["hitch"]["searching"], false);
    EXPECT_TRUE(hitched["hitch"]["ready"].is_null());
    EXPECT_EQ(hitched["hitch"]["mountedJoints"], 1);
    EXPECT_EQ(hitched["arms"]["lowered"], false);
    EXPECT_EQ(hitched["arms"]["rotationAmount"], hitched["rotationAmount"]);

    const json working = Named(Dump("working")["vehicles"], "SmallTractor");
    EXPECT_EQ(working["arms"]["lowered"], true);
    EXPECT_LT(working["arms"]["rotationAmount"].get<double>(),
              hitched["arms"]["rotationAmount"].get<double>())
        << "a tractor lowers its arms by turning them down";
    EXPECT_GT(working["drive"]["verticalInput"].get<double>(), 0.0);
    EXPECT_GT(working["drive"]["currentTorque"].get<double>(), 0.0);
    EXPECT_EQ(working["drive"]["isBrake"], false);
    EXPECT_LE(working["drive"]["currentMagnitude"].get<double>(),
              working["maxMagnitude"].get<double>() + 1e-4);
    EXPECT_LT(working["presentation"]["colorCode"].get<double>(), 1.0) << "the smoke darkens under load";
    EXPECT_GT(working["presentation"]["loadVolume"].get<double>(), 0.0);
}

} // namespace
