#pragma once
// The screen as the game sees it: the window's size and the resolution the 3D scene renders at.
// On a phone, setting a lower resolution makes the whole picture cheaper; here the window keeps its
// size and the scene is drawn at the requested resolution and scaled up (QualitySettings::renderScale),
// so game code that lowers the resolution has the same effect on both.
namespace engine {

struct Screen {
    // The window's drawable size in pixels (what the UI lays out against).
    static int windowWidth();
    static int windowHeight();
    // The current resolution: the size the 3D scene renders at.
    static int width();
    static int height();
    // Asks for a resolution, measured against the window's size at launch (the size a game records
    // as the native one): the smaller of the two ratios becomes the render scale, at most 1, and keeps
    // its meaning when the window is resized later (half the launch size stays half of any size).
    // The flag is a phone's, where the game always fills the screen: on desktop, whether the window
    // fills it is the player's choice (F11, the settings panel: SetFullScreen), and a graphics profile
    // applied at start-up must not overturn it, so the window is left as it is.
    static void SetResolution(int width, int height, bool fullscreen);
    // Whether the window fills the screen (false headless); switching keeps the render scale.
    static bool fullScreen();
    static void SetFullScreen(bool on);
};

} // namespace engine
