#pragma once
// What a mission adds to the farm, given the farm's scene controller:
//   - the goal: a square marked on the ground ("missionGoalArea": an orange pad with a post at each
//     corner) and MissionGoal on the "Canvas" watching for the vehicle the mission asks for;
//   - the goal line at the top of the screen ("missionGoalBox" holding the goal's text; on an upright
//     screen under the top corners' controls; hidden while the store shows);
//   - "dialoguePanel" with DialogueController: a dim layer over the HUD (it takes the taps while the
//     introduction runs) and a card at the bottom with the text "dialogueText" (DialogueUpdater: three
//     introduction texts, then two closing texts) and "dialogueNextButton";
//   - "missionCompletedPanel", the dialogue's completion panel, with "completedHomeButton" to the main
//     menu, "completedRetryButton" (this mission again from its introduction) and, but for the last
//     mission, "completedNextButton" (the next one); it draws over the dialogue panel, which comes back
//     with the closing texts at the end.
//   - the loading screen, if the farm's Canvas does not carry one yet, its panel kept the last child;
//   - its own time of day: the clock starts at startHour:startMinute and leaves the farm's stored clock
//     alone;
//   - the dialogue and completion panels hold time against the back key (BackKeyRouter).
#include "game/farm/MissionGoal.h"
#include "platform/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string_view>

class GameController;

namespace missions {

struct MissionSpec {
    std::string_view goalKey;
    std::array<std::string_view, 3> introKeys;
    std::array<std::string_view, 2> closingKeys;
    engine::Vector3 goalCentre; // on the ground
    float goalHalfSize;         // metres
    int32_t vehicleNumber;      // the scene controller's vehicle that counts; -1 any
    int32_t startHour;          // the time of day it opens at, every time (the farm's clock is not read)
    int32_t startMinute;
    // A ploughing goal: the marked area is goalHalfSize across x and halfLength along z, marked by its
    // corner posts alone (the field shows through), and the goal line follows the ploughed share.
    MissionGoalKind kind = MissionGoalKind::DriveTo;
    float halfLength = 0.0f;
    float requiredShare = 0.0f;
    std::string_view progressKey = {};
    int32_t number = 0;   // its place in the list, 1 ... (scene index too); 0: not in the list
    bool hasNext = false; // whether the completion panel offers the next mission
};

void AddMission(GameController& controller, const MissionSpec& spec);

} // namespace missions
