// The store end to end, headless, through the controls a player taps: open it, choose vehicles, step to
// the second tractor and its second motor and next colour, buy it, try again, close; then walk up to the
// new tractor, get in and drive it away from its delivery bay.
#include "FarmRun.h"

using namespace farmtest;
using nlohmann::json;

namespace {

// Where the store delivers vehicles (facing the yard, yaw 180), and the large tractor's exit point
// there: on its left, which is +x when it faces -z.
constexpr double kDeliveryX = -22.0, kDeliveryZ = 50.0;
const json kBesideTheCab = json::array({-20.1, 4.05, 49.7});

// The three colours are red, green, blue and opacity, compared as whole arrays without tolerance,
// so one component off fails the check.
const json kWhite = json::array({1.0, 1.0, 1.0, 1.0});
const json kRed = json::array({1.0, 0.0, 0.0, 1.0});
const json kGreen = json::array({0.0, 1.0, 0.0, 1.0});

// Adds nothing to FarmScript but a name for the store's tests. Each test plays its whole script in
// one run and checks afterwards: D puts a dump step into the script, and Dump reads the result by
// the same name, so the two names must match.
class StoreScript : public FarmScript {};

TEST_F(StoreScript, ATractorBoughtWithItsMotorAndColourStandsAtTheBayAndDrivesAway) {
    // One session in order, since each step builds on the last. Motor and colour are stepped after
    // the vehicle, so that they apply to the second tractor. The second tap on selectButton comes
    // while the first purchase still stands in the bay. The player is then placed at x -19.9, z
    // 49.7, only 0.2 from the expected exit point, which brings the enter button up.
    const std::string script =
        "frames 2\n" + D("walking") + "tap storeButton\nframes 2\n" + D("open") +
        "tap vehiclesButton\nframes 2\n" + D("first") +
        "tap nextButton\nframes 2\ntap motorNextButton\nframes 1\ntap colorNextButton\nframes 2\n" +
        D("chosen") + "tap selectButton\nwait 1\n" + D("bought") + "tap selectButton\nframes 2\n" +
        D("again") + "tap closeStoreButton\nframes 3\n" + D("closed") +
        "place Player -19.9 4.1 49.7 0\nframes 10\n" + D("beside") +
        "tap enterTractorButton\nframes 5\nkeydown W\nwait 3\nkeyup W\nframes 2\n" + D("driven");
    FarmResult r = PlayInEnglish(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json walking = Dump("walking");
    // Indexing a const json that is not an object throws, so a bad dump is caught here, where the
    // run's output can be shown with it.
    ASSERT_TRUE(walking.is_object()) << r.output;
    // Serves twice: as the base for counting purchases, and as the index of the bought tractor. If
    // the farm starts with vehicles 0 and 1, the count is 2 and the new one becomes vehicle 2.
    const size_t vehiclesAtStart = walking["vehicles"].size();
    EXPECT_FALSE(walking["store"]["open"].get<bool>());
    EXPECT_TRUE(walking["ui"]["storeButton"]["active"].get<bool>());
    // Kept because the open store mutes the game, and closing it must bring back this value,
    // whatever it was.
    const double soundAtStart = walking["audio"]["masterVolume"].get<double>();

    const json open = Dump("open");
    EXPECT_TRUE(open["store"]["open"].get<bool>());
    EXPECT_EQ(open["audio"]["masterVolume"], 0.0);
    EXPECT_FALSE(open["ui"]["playerControlPanel"]["active"].get<bool>());
    EXPECT_TRUE(open["ui"]["vehiclesButton"]["active"].get<bool>());

    // The first vehicle on the stand, seen through the store's camera.
    const json first = Dump("first");
    EXPECT_TRUE(first["store"]["isTractorSelected"].get<bool>());
    EXPECT_EQ(first["store"]["index"], 0);
    EXPECT_EQ(first["store"]["preview"], "SmallTractor");
    EXPECT_EQ(first["store"]["nameLine"]["text"], "Classic 55");
    EXPECT_EQ(first["store"]["nameLine"]["color"], kWhite);
    // Near the stand means under 15 here, and after closing the distance must exceed 20. The gap
    // keeps the store's camera and the player's eyes from both passing the same check.
    EXPECT_LT(Horizontal(first["camera"]["position"], json::array({-10.0, 4.0, 62.0})), 15.0);
    EXPECT_EQ(first["ui"]["selectButtonText"]["text"], "Buy");
    EXPECT_EQ(first["vehicles"].size(), vehiclesAtStart) << "the preview is not a vehicle of the farm";

    const json chosen = Dump("chosen");
    // One tap on each control: the vehicle goes from 0 to 1, the motor to 1 and the colour from 1
    // to 2.
    EXPECT_EQ(chosen["store"]["index"], 1);
    EXPECT_EQ(chosen["store"]["preview"], "LargeTractor");
    EXPECT_EQ(chosen["store"]["motor"], 1);
    EXPECT_EQ(chosen["store"]["color"], 2); // it starts in its second colour
    EXPECT_EQ(chosen["store"]["nameLine"]["text"], "Power 210");
    EXPECT_EQ(chosen["ui"]["motorPower"]["text"], "210");

    const json bought = Dump("bought");
    ASSERT_EQ(bought["vehicles"].size(), vehiclesAtStart + 1);
    // The bought tractor is taken to be the last in the list. That holds only if the list grew by
    // exactly one, which is why the count is asserted first.
    const json& tractor = bought["vehicles"].back();
    EXPECT_EQ(tractor["name"], "LargeTractor");
    EXPECT_LT(Horizontal(tractor["position"], json::array({kDeliveryX, 0.0, kDeliveryZ})), 0.3);
    // A yaw of -179.5 is half a degree from 180, yet plain subtraction would give 359.5, so the
    // difference is taken through HeadingChange.
    EXPECT_LT(std::abs(HeadingChange(180.0, tractor["yaw"].get<double>())), 2.0);
    EXPECT_LT(tractor["speed"].get<double>(), 0.1) << "settled on its wheels";
    // The choice made on the stand must reach the delivered tractor: motor and colour as in the
    // "chosen" dump, and the design still 0 because the script never stepped it.
    EXPECT_EQ(tractor["motor"], 1);
    EXPECT_EQ(tractor["color"], 2);
    EXPECT_EQ(tractor["design"], 0);
    // The result on a line of its own: the name of what was bought stays.
    EXPECT_EQ(bought["store"]["nameLine"]["text"], "Power 210");
    EXPECT_EQ(bought["store"]["result"]["text"], "Purchase successful!");
    EXPECT_EQ(bought["store"]["result"]["color"], kGreen);
    EXPECT_LT(Distance(tractor["exitPoint"], kBesideTheCab), 0.3);

    // The bay is taken: nothing more is delivered there.
    const json again = Dump("again");
    EXPECT_EQ(again["vehicles"].size(), vehiclesAtStart + 1);
    EXPECT_EQ(again["store"]["nameLine"]["text"], "Power 210");
    EXPECT_EQ(again["store"]["result"]["text"], "Purchase failed: the delivery area is occupied");
    EXPECT_EQ(again["store"]["result"]["color"], kRed);

    const json closed = Dump("closed");
    EXPECT_FALSE(closed["store"]["open"].get<bool>());
    EXPECT_TRUE(closed["store"]["preview"].is_null());
    EXPECT_EQ(closed["audio"]["masterVolume"], soundAtStart);
    EXPECT_TRUE(closed["ui"]["playerControlPanel"]["active"].get<bool>());
    EXPECT_FALSE(closed["ui"]["vehiclesButton"]["active"].get<bool>());
    EXPECT_GT(Horizontal(closed["camera"]["position"], json::array({-10.0, 4.0, 62.0})), 20.0)
        << "the player's eyes again";

    const json beside = Dump("beside");
    EXPECT_TRUE(beside["ui"]["enterTractorButton"]["active"].get<bool>())
        << "the new tractor is within reach";

    const json driven = Dump("driven");
    EXPECT_FALSE(driven["walking"].get<bool>());
    // The index equals the old vehicle count, so this proves the player got into the new tractor
    // and not one the farm already had.
    EXPECT_EQ(driven["activeVehicle"], vehiclesAtStart);
    const json& away = driven["vehicles"].back();
    EXPECT_TRUE(away["entered"].get<bool>());
    // Distance alone would accept a drive in any direction. Together with the limit on z, which
    // must fall below 47, it proves the tractor went forward, as yaw 180 faces -z.
    EXPECT_GT(Horizontal(away["position"], json::array({kDeliveryX, 0.0, kDeliveryZ})), 3.0);
    // Down the yard, the way it was delivered facing.
    EXPECT_LT(away["position"][2].get<double>(), kDeliveryZ - 3.0);
}

TEST_F(StoreScript, EquipmentIsDeliveredToItsOwnBayAndTheBackKeyClosesTheStore) {
    // The "plough" dump comes before any option is changed or bought, so it also gives the state
    // to compare the purchase with.
    const std::string script = "frames 2\ntap storeButton\nframes 2\ntap equipmentButton\nframes 2\n" +
                               D("plough") +
                               "tap designNextButton\ntap colorPreviousButton\ntap selectButton\nwait 1\n" +
                               D("bought") + "key Escape\nframes 2\n" + D("closed");
    FarmResult r = PlayInEnglish(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const json plough = Dump("plough");
    ASSERT_TRUE(plough.is_object()) << r.output;
    EXPECT_FALSE(plough["store"]["isTractorSelected"].get<bool>());
    EXPECT_EQ(plough["store"]["nameLine"]["text"], "Plough");
    // A plough has no motor, so both motor panels must be hidden while design and colour can still
    // be chosen.
    EXPECT_FALSE(plough["ui"]["motorSelector"]["active"].get<bool>());
    EXPECT_FALSE(plough["ui"]["motorData"]["active"].get<bool>());
    EXPECT_TRUE(plough["ui"]["designSelector"]["active"].get<bool>());
    EXPECT_TRUE(plough["ui"]["colorSelector"]["active"].get<bool>());
    for (const json& i : plough["implements"])
        EXPECT_NE(i["name"], "vehicleSpawnArea") << "the preview is no implement";

    const json bought = Dump("bought");
    // The farm already owns a plough, so the name alone does not find the bought one. Its place
    // does: only a plough within 0.5 of x 2, z 50 has its options checked.
    int ploughs = 0, atTheBay = 0;
    for (const json& i : bought["implements"])
        if (i["name"] == "Plough") {
            ++ploughs;
            if (Horizontal(i["position"], json::array({2.0, 0.0, 50.0})) < 0.5) {
                ++atTheBay;
                EXPECT_EQ(i["design"], 1);
                EXPECT_EQ(i["color"], 2);
                EXPECT_FALSE(i["attached"].get<bool>());
            }
        }
    EXPECT_EQ(ploughs, 2) << "the farm's and the bought one";
    // Also proves that the checks inside the loop ran. With no plough at the bay they would be
    // skipped without a failure.
    EXPECT_EQ(atTheBay, 1);
    EXPECT_EQ(bought["vehicles"].size(), plough["vehicles"].size());

    const json closed = Dump("closed");
    EXPECT_FALSE(closed["store"]["open"].get<bool>());
    EXPECT_FALSE(closed["ui"]["pauseMenu"]["active"].get<bool>())
        << "the back key closed the store, it did not pause";
    // With the store closed the same key pauses the farm and sets the time scale to 0, so 1 here
    // shows that the key press went no further than the store.
    EXPECT_EQ(closed["timeScale"], 1.0);
}

} // namespace
