#include "app/Desktop.h"

#include "content/common/AppIcon.h"
#include "game/frontend/GameSettings.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/window/Window.h"

namespace app {

namespace {
// The size window managers scale from for task bars and switchers.
constexpr int kWindowIconSide = 64;
} // namespace

void ApplyStoredWindowSettings(engine::WindowOptions& options) {
    options.fullscreen = GameSettings::FullScreen();
}

void DressWindow(engine::Window& window) {
    const farming::AppIconImage icon = farming::AppIcon(kWindowIconSide);
    window.SetIcon(icon.width, icon.height, icon.rgba);
}

void HandleDesktopKeys() {
    if (!engine::Input::GetKeyDown("F11")) return;
    const bool on = !engine::Screen::fullScreen();
    engine::Screen::SetFullScreen(on);
    // Headless there is no screen to fill: the state, and so the stored choice, stays as it was.
    if (engine::Screen::fullScreen() != on) return;
    if (!GameSettings::Write(Setting::FullScreen, on ? 1 : 0))
        engine::Log::WarnOnce("desktop.fullscreen",
                              "full screen switched, but the choice could not be stored");
}

} // namespace app
