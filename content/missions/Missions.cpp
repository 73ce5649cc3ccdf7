#include "content/missions/Missions.h"

#include "content/farm/FarmStore.h"
#include "content/farm/FarmingScene.h"
#include "content/missions/MissionScene.h"

#include "game/frontend/TextKeys.h"

#include "platform/core/Check.h"
#include "platform/scene/SceneManager.h"

namespace missions {

namespace {

struct Mission {
    MissionInfo info;
    MissionSpec spec;
};

// Mission 1: any tractor to the yard in front of the barn doors, about twenty metres from where the
// small one stands. Mission 2: the large tractor (the scene controller's vehicle 1) down the fenced
// lane to the near edge of the field. Both in full daylight: mid-morning and early afternoon. Mission 3:
// three fifths of a marked strip of field 1 ploughed, early in the morning.
// Mission 3: a strip two metres wide and eight long at field 1's south edge (z -50), in line with the
// headland gap the plough can be lowered in; one straight pass of the plough's 1.5 m covers its share.
constexpr engine::Vector3 kPloughStrip{50.0f, farming::kPlateauHeight, -45.0f};

const Mission kMissions[] = {
    {{"Mission1", TextKeys::mission1Name},
     {TextKeys::mission1Goal,
      {TextKeys::mission1Intro1, TextKeys::mission1Intro2, TextKeys::mission1Intro3},
      {TextKeys::mission1End1, TextKeys::mission1End2},
      farming::kBarnDoorYard,
      4.5f,
      -1,
      9,
      30}},
    {{"Mission2", TextKeys::mission2Name},
     {TextKeys::mission2Goal,
      {TextKeys::mission2Intro1, TextKeys::mission2Intro2, TextKeys::mission2Intro3},
      {TextKeys::mission2End1, TextKeys::mission2End2},
      {farming::kFieldX0 + 10.0f, farming::kPlateauHeight, 0.0f},
      5.0f,
      1,
      14,
      0}},
    {{"Mission3", TextKeys::mission3Name},
     {TextKeys::mission3Goal,
      {TextKeys::mission3Intro1, TextKeys::mission3Intro2, TextKeys::mission3Intro3},
      {TextKeys::mission3End1, TextKeys::mission3End2},
      kPloughStrip,
      1.0f,
      -1,
      8,
      15,
      MissionGoalKind::PloughArea,
      4.0f,
      0.6f,
      TextKeys::missionPloughProgress}},
};

std::array<MissionInfo, std::size(kMissions)> Infos() {
    std::array<MissionInfo, std::size(kMissions)> infos;
    for (size_t i = 0; i < infos.size(); ++i)
        infos[i] = kMissions[i].info;
    return infos;
}

} // namespace

std::span<const MissionInfo> All() {
    static const auto infos = Infos();
    return infos;
}

void BuildMission(engine::SceneBuildContext& context, int number) {
    FARM_CHECK_OR_RETURN_VOID(number >= 1 && number <= static_cast<int>(std::size(kMissions)),
                              "no such mission");
    MissionSpec spec = kMissions[number - 1].spec;
    spec.number = number;
    spec.hasNext = number < static_cast<int>(std::size(kMissions));
    farming::FarmSceneOptions options;
    // Every try starts from the mission's own figure, never the free farm's balance.
    options.startingMoney = farming::kMissionStartingMoney;
    options.addContent = [spec](GameController& controller) { AddMission(controller, spec); };
    farming::BuildFarm(context, std::move(options));
}

} // namespace missions
