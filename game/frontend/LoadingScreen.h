#pragma once
// The loading screen: a panel with a progress bar and a one-line status text, shown over the current
// scene while the next one builds. Present in every scene that can leave to another. The panel is never
// hidden again by this component: the new scene replaces it.
//
// The status text names the phase: "loading" until the build is nearly complete (the engine's progress,
// scaled by 1 / 0.9, above 0.9), then "please wait", or "this takes longer" when the whole load has by
// then taken more than four seconds of game time since it started.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class AsyncOperation;
class GameObject;
class Image;
class TextGraphic;
} // namespace engine

class LoadingScreen : public engine::Component {
public:
    static constexpr float kLongWaitSeconds = 4.0f;

    engine::Handle<engine::GameObject> LoadingScreenPanel; // hidden until a load starts
    engine::Handle<engine::Image> LoadingBar;              // its horizontal scale shows the progress
    engine::Handle<engine::TextGraphic> loadingText;       // the status line

    // Shows the panel and starts loading the scene with that index in the scene list.
    void LoadScene(int32_t sceneId);
    // Shows the panel and starts loading the scene with that name.
    void LoadSceneByName(std::string sceneName);

    engine::Routine LoadSceneAsync(int32_t sceneId);
    engine::Routine LoadSceneAsync(std::string sceneName);

    // The status key for a progress (0 ... 1 as the engine reports it) at `time` seconds into the load.
    static std::string_view StatusKey(float progress, float time);
    // The bar's horizontal scale for a progress: progress / 0.9 within 0 ... 1.
    static float BarScale(float progress);

private:
    // The shared body of both routines: waits on the operation, moving the bar and the text.
    engine::Routine Follow(std::shared_ptr<engine::AsyncOperation> operation);
    void ShowProgress(float progress, float time);
    engine::Routine loading_;
};
