#pragma once
// What a desktop player expects of the game's window, kept out of the game itself: the window opens
// full screen when the player left it so, carries the game's icon, and F11 switches full screen at any
// time (the choice is stored with the other settings, the same key the settings panel writes).
namespace engine {
class Window;
struct WindowOptions;
} // namespace engine

namespace app {

// Before the window opens: full screen from the stored setting.
void ApplyStoredWindowSettings(engine::WindowOptions& options);

// After it opened: the game's icon.
void DressWindow(engine::Window& window);

// Once a frame, after the frame ran: F11 went down this frame -> full screen on or off, and stored.
// Reads the key through the game's input, so a script's `key F11` does the same as the player's.
void HandleDesktopKeys();

} // namespace app
