#include "content/common/LoadingPanel.h"

#include "content/common/Widgets.h"

#include "game/frontend/LoadingScreen.h"
#include "game/frontend/TextKeys.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIFactory.h"

using namespace engine;

namespace content {

LoadingScreen* AddLoadingScreen(GameObject* canvasRoot) {
    auto* screen = canvasRoot->AddComponent<LoadingScreen>();
    // Opaque and catching every tap: nothing of the old scene shows or answers while the next one builds.
    Image* panel = UIFactory::CreatePanel(canvasRoot, "LoadingScreenPanel", {0.05f, 0.07f, 0.06f, 1});
    screen->LoadingScreenPanel.Reset(panel->gameObject());

    Image* track = Backdrop(panel->gameObject(), "LoadingTrack", {0.5f, 0.5f}, {0, -60}, {1000, 56}, kPanel);
    track->raycastTarget = false;
    // Pivot at the left end, so the horizontal scale grows the bar from there.
    Image* bar = Pinned(UIFactory::CreateImage(track->gameObject(), "LoadingBar", {0, 0.5f}, {10, 0},
                                               {980, 36}, {0.95f, 0.7f, 0.1f, 1}),
                        {0, 0.5f});
    bar->transform()->SetLocalScale({0, 1, 1});
    bar->raycastTarget = false;
    screen->LoadingBar.Reset(bar);

    TextLabel* text =
        UIFactory::CreateLabel(panel->gameObject(), "loadingText", "", {0.5f, 0.5f}, {0, 40}, {1200, 80}, 48);
    screen->loadingText.Reset(text);
    panel->gameObject()->SetActive(false);
    return screen;
}

} // namespace content
