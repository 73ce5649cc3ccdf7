/*
 * Watches for the end of a mission and completes it once. Start fetches the controller from the
 * same object; Update then tests Reached every frame for a driving goal, but only after a fresh
 * count for a ploughing one. CountProgress leaves its result in `progress`, which both Reached and
 * the goal line read, so it has to run before them. Complete sets `completed`, which stops all
 * further updates.
 */
#include "game/farm/MissionGoal.h"

#include "game/farm/GameController.h"
#include "game/farm/PloughedTexelTally.h"
#include "game/fields/MathUtil.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/LocalizeText.h"
#include "game/vehicles/TractorController.h"

#include "platform/core/GameObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

void MissionGoal::Start() {
    controller_.Reset(GetComponent<GameController>());
}

void MissionGoal::Update() {
    if (completed) return;
    if (kind == MissionGoalKind::PloughArea) {
        // The counter starts at 0, so the first update counts at once; with 15, the next 14 return
        // here and the 15th counts again. Returning also skips Reached, whose answer rests on the
        // last count.
        if (--framesToCount_ > 0) return;
        framesToCount_ = std::max(1, countEveryFrames);
        CountProgress();
        if (engine::TextLabel* label = progressLabel.get()) label->SetText(ProgressText());
    }
    GameController* gc = controller_.get();
    if (gc && Reached()) Complete(*gc);
}

bool MissionGoal::Inside(engine::Vector3 point) const {
    const engine::Transform* centre = target.get();
    if (!centre) return false;
    const engine::Vector3 c = centre->position();
    // The sides belong to the square: with the centre at x 10 and halfSize 4, both 6 and 14 are
    // inside.
    return std::fabs(point.x - c.x) <= halfSize && std::fabs(point.z - c.z) <= halfSize;
}

void MissionGoal::CountProgress() {
    const engine::Terrain* terrain = TerrainDatas::terrain.get();
    const engine::Texture2D* state = TerrainDatas::detailMap1.get();
    const engine::Transform* centre = target.get();
    if (!terrain || !state || !centre) return;
    const engine::Vector3 c = centre->position();
    const float along = halfLength > 0 ? halfLength : halfSize;
    const engine::Vector3 a = MathUtil::WorldToTerrainPosition({c.x - halfSize, c.y, c.z - along}, terrain,
                                                               TerrainDatas::textureSize);
    const engine::Vector3 b = MathUtil::WorldToTerrainPosition({c.x + halfSize, c.y, c.z + along}, terrain,
                                                               TerrainDatas::textureSize);
    // Sorting the corners lets the loops run upwards whichever way the conversion turns them.
    // Clamping to the texture keeps the reads in bounds, and an area wholly outside it gives empty
    // loops. The upper end is exclusive: 10.7 to 18.2 covers texels 10 to 17.
    const int x0 = std::max(0, static_cast<int>(std::min(a.x, b.x)));
    const int z0 = std::max(0, static_cast<int>(std::min(a.z, b.z)));
    const int x1 = std::min(state->width(), static_cast<int>(std::max(a.x, b.x)));
    const int z1 = std::min(state->height(), static_cast<int>(std::max(a.z, b.z)));
    const uint8_t* bytes = state->data32();
    int64_t field = 0, ploughed = 0;
    for (int z = z0; z < z1; ++z)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* texel = bytes + (static_cast<size_t>(z) * state->width() + x) * 4;
            // Texels with a low fourth byte count neither as field nor as ploughed, so ground that
            // is not field cannot hold the share down.
            if (texel[3] < 128) continue;
            ++field;
            ploughed += PloughedTexelTally::IsPloughed(texel) ? 1 : 0;
        }
    // An area without field texels gives 0 rather than a division by zero.
    progress = field > 0 ? static_cast<float>(ploughed) / static_cast<float>(field) : 0.0f;
}

std::string MissionGoal::ProgressText() const {
    if (kind != MissionGoalKind::PloughArea || progressKey.empty()) return {};
    std::string text = LocalizeText::GetValueFromKey(progressKey);
    // Rounds down so that the line does not claim the goal early: a share of 0.599 reads 59, not
    // 60. The small addition keeps a product just under a whole number from losing a percent. A
    // mark absent from the text is passed over.
    auto put = [&text](std::string_view mark, float share) {
        if (const size_t at = text.find(mark); at != std::string::npos)
            text.replace(at, mark.size(),
                         std::to_string(static_cast<int>(std::floor(share * 100.0f + 1e-3f))));
    };
    put("{0}", progress);
    put("{1}", requiredShare);
    return text;
}

bool MissionGoal::Reached() const {
    if (kind == MissionGoalKind::PloughArea) return progress >= requiredShare;
    const GameController* gc = controller_.get();
    if (!gc || gc->isWalking) return false;
    if (vehicleNumber >= 0 && gc->activeVehicleNumber != vehicleNumber) return false;
    const TractorController* vehicle = gc->ActiveVehicle();
    return vehicle && vehicle->isEntered && Inside(vehicle->transform()->position());
}

void MissionGoal::Complete(GameController& gc) {
    // Set before the calls below, so that Update returns at its first test from now on.
    completed = true;
    if (missionNumber > 0) GameSettings::MarkMissionDone(missionNumber);
    gc.MissionCompleted();
    if (engine::GameObject* panel = dialoguePanel.get()) panel->SetActive(true);
}
