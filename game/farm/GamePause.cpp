#include "game/farm/GamePause.h"
#include "game/specializations/FarmAccount.h"

#include "game/farm/GameController.h"

#include "game/farm/BackKeyRouter.h"
#include "game/farm/DayNightManager.h"
#include "game/farm/RestartConfirmation.h"
#include "game/farm/PlayerController.h"
#include "game/fields/MathUtil.h"
#include "game/fields/GroundBales.h"
#include "game/fields/TerrainBulkExpansion.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainDatas.h"
#include "game/frontend/DialogueController.h"
#include "game/frontend/GameSettings.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"
#include "game/specializations/WellKnownNames.h"
#include "game/vehicles/TractorController.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <string>

// The menu's slider starts on the second step, which must be the speed the clock starts with.
static_assert(PauseSettings{}.timeSpeedSteps[1].timeMultiplier == DayNightManager::kStartTimeMultiplier);

namespace {

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

bool Shown(const engine::Handle<engine::GameObject>& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeSelf();
}

} // namespace

void GamePause::PauseButton() {
    SetShown(hub_.pauseMenu, true);
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::SetVolume(0.0f);
    // Always a fresh routine: it picks whom to track when it starts, and that may have changed since
    // the last pause. A pause while paused (the application sent away with the menu open) replaces the
    // running one instead of adding a second that would blink the icon twice as fast.
    hub_.StopRoutine(mapUpdater_);
    mapUpdater_ = MapUpdater();
    hub_.StartRoutine(mapUpdater_);
}

void GamePause::BackButton() {
    SetShown(hub_.pauseMenu, false);
    // Under a mission's dialogue or completion panel the game was standing before the pause and keeps
    // standing: only those panels' own controls let it run.
    const BackKeyRouter* backKey = hub_.GetComponent<BackKeyRouter>();
    engine::Time::SetTimeScale(backKey && backKey->TimeHeld() ? 0.0f : 1.0f);
    engine::AudioListener::SetVolume(GameSettings::MasterVolume());
    hub_.StopRoutine(mapUpdater_);
}

void GamePause::OnApplicationPause(bool pause) {
    // The store has its own way back (its close button, the back key); pausing over it would leave two
    // panels to close.
    if (pause && !Shown(hub_.storeMenu)) PauseButton();
}

engine::Routine GamePause::MapUpdater() {
    engine::Handle<engine::Transform> tracked;
    if (hub_.isWalking) {
        if (PlayerController* character = hub_.playerController.get()) tracked.Reset(character->transform());
    } else if (TractorController* vehicle = hub_.ActiveVehicle()) {
        tracked.Reset(vehicle->transform());
    }
    engine::Handle<engine::Image> icon;
    if (engine::Image* map = hub_.mapImage.get())
        if (engine::Transform* first = map->transform()->GetChild(0))
            icon.Reset(first->gameObject()->GetComponent<engine::Image>());
    const float fadeSpeed = settings.mapIconFadeSpeed;
    bool fadingOut = true;

    while (true) {
        engine::Image* image = icon.get();
        engine::Transform* target = tracked.get();
        engine::Image* map = hub_.mapImage.get();
        const engine::Terrain* terrain = TerrainDatas::terrain.get();
        const int32_t size = TerrainDatas::textureSize2;
        if (image && target) {
            engine::RectTransform* mapRect = map ? map->GetComponent<engine::RectTransform>() : nullptr;
            engine::RectTransform* iconRect = image->GetComponent<engine::RectTransform>();
            if (mapRect && iconRect && terrain && size > 0) {
                const engine::Vector2 texel = MathUtil::WorldToMapPosition(target->position(), terrain, size);
                const engine::Rect rect = mapRect->rect();
                iconRect->anchoredPosition = {texel.x * rect.width / static_cast<float>(size),
                                              texel.y * rect.height / static_cast<float>(size)};
            }
            // The map is a top view with +Z up the screen: a turn to the right is clockwise on screen.
            image->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, -target->eulerAngles().y));
        }
        if (image) {
            const float dt = engine::Time::unscaledDeltaTime();
            float alpha = image->color().a;
            if (fadingOut) {
                alpha -= dt * fadeSpeed;
                if (alpha <= settings.mapIconMinAlpha) fadingOut = false;
            } else {
                alpha += dt * fadeSpeed;
                if (alpha >= 1.0f) fadingOut = true;
            }
            image->SetAlpha(alpha);
        }
        co_await engine::NextFrame{};
    }
}

void GamePause::TimeSpeedChanger() {
    engine::Slider* slider = hub_.timeSpeedChanger.get();
    if (!slider) return;
    const float v = slider->value();
    float multiplier = settings.otherTimeMultiplier;
    for (const TimeSpeedStep& step : settings.timeSpeedSteps)
        if (v == step.value) {
            if (engine::TextGraphic* label = hub_.timeMultiplierText.get())
                label->SetText(std::string(step.label));
            multiplier = step.timeMultiplier;
            break;
        }
    if (DayNightManager* clock = hub_.GetComponent<DayNightManager>()) clock->SetTimeMultiplier(multiplier);
}

void GamePause::GotoHomePage() {
    if (LoadingScreen* loading = hub_.GetComponent<LoadingScreen>()) loading->LoadScene(0);
    engine::Time::SetTimeScale(1.0f);
}

void GamePause::RestartGame() {
    if (RestartConfirmation* restart = hub_.GetComponent<RestartConfirmation>()) restart->Ask();
}

void GamePause::MissionCompleted() {
    SetShown(hub_.levelCompletedPanel, true);
    // The dialogue panel closed itself when the introduction ended, so hidden children count too: the
    // mission's own completion panel must still hear of it.
    if (DialogueController* dialogue = hub_.GetComponentInChildren<DialogueController>(true))
        dialogue->MissionCompleted();
    engine::Time::SetTimeScale(0.0f);
}

bool GamePause::SaveGame() {
    DayNightManager* clock = hub_.GetComponent<DayNightManager>();
    // Nothing to keep is nothing kept: the player must not read "saved" when no clock was written.
    bool saved = clock && clock->SaveTime();
    // The free farm's money, beside the clock (a mission's account keeps nothing).
    if (FarmAccount* account = hub_.GetComponent<FarmAccount>(); account && account->persistent)
        saved = account->Save() && saved;
    // The field: crops, painted ground and swaths, each file written whole. Every save is tried even
    // after one failed, and any failure is reported.
    if (engine::GameObject* field = engine::GameObject::Find(WellKnownNames::baseTerrain)) {
        if (TerrainCropExpansion* crops = field->GetComponent<TerrainCropExpansion>()) {
            saved = crops->SaveCrops() && saved;
            saved = crops->SaveTerrainData() && saved;
        }
        if (TerrainBulkExpansion* swaths = field->GetComponent<TerrainBulkExpansion>())
            saved = swaths->SaveBulk() && saved;
        if (GroundBales* bales = field->GetComponent<GroundBales>()) saved = bales->SaveBales() && saved;
    }
    LocalizeText::Showtoast(
        LocalizeText::GetValueFromKey(saved ? TextKeys::gameSaved : TextKeys::saveFailed));
    return saved;
}
