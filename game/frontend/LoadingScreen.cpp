#include "game/frontend/LoadingScreen.h"

#include "game/frontend/LocalizeText.h"
#include "game/frontend/TextKeys.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Vector3.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

// The engine holds a built scene at 0.9 until it activates it: scaled by this, "built" reads as full.
constexpr float kBuiltProgress = 0.9f;
constexpr float kNearlyBuiltProgress = 0.81f;

} // namespace

void LoadingScreen::LoadScene(int32_t sceneId) {
    if (engine::GameObject* panel = LoadingScreenPanel.get()) panel->SetActive(true);
    loading_ = LoadSceneAsync(sceneId);
    StartRoutine(loading_);
}

void LoadingScreen::LoadSceneByName(std::string sceneName) {
    if (engine::GameObject* panel = LoadingScreenPanel.get()) panel->SetActive(true);
    loading_ = LoadSceneAsync(std::move(sceneName));
    StartRoutine(loading_);
}

engine::Routine LoadingScreen::LoadSceneAsync(int32_t sceneId) {
    return Follow(engine::SceneManager::LoadSceneAsync(sceneId));
}

engine::Routine LoadingScreen::LoadSceneAsync(std::string sceneName) {
    return Follow(engine::SceneManager::LoadSceneAsync(sceneName));
}

std::string_view LoadingScreen::StatusKey(float progress, float time) {
    // Nearly complete means past 90 % of the build, that is past 0.81 of the engine's figure. Compared
    // on the engine's own figure: dividing the float 0.81 by 0.9 lands a rounding step above 0.9 and
    // would show a wait text while the bar still reads 90 %.
    if (progress <= kNearlyBuiltProgress) return TextKeys::loading;
    return time <= kLongWaitSeconds ? TextKeys::loadingPleaseWait : TextKeys::loadingLongWait;
}

float LoadingScreen::BarScale(float progress) {
    return std::clamp(progress / kBuiltProgress, 0.0f, 1.0f);
}

void LoadingScreen::ShowProgress(float progress, float time) {
    if (engine::Image* bar = LoadingBar.get()) bar->transform()->SetLocalScale({BarScale(progress), 1, 1});
    if (engine::TextGraphic* text = loadingText.get())
        text->SetText(LocalizeText::GetValueFromKey(StatusKey(progress, time)));
}

// The operation is created before the routine starts, so the load begins in the frame the player asked
// for it. A scene that is not in the list gives an operation that never finishes (the engine has said
// why): the panel then stays up, as the player sees the load did not happen.
engine::Routine LoadingScreen::Follow(std::shared_ptr<engine::AsyncOperation> operation) {
    float time = 0.0f;
    while (operation && !operation->isDone()) {
        const float progress = operation->progress();
        time += engine::Time::deltaTime();
        ShowProgress(progress, time);
        co_await engine::NextFrame{};
    }
}
