#pragma once
// The settings panel: five pickers (a sixth, full screen, on the desktop) whose every change is stored
// at once and, where it acts on the whole process (resolution, graphics tier, shadows, shadow distance,
// master volume, window mode), applied at once. View distance is read by the cameras' owners when they
// start. A value that could not be stored (a read-only or full data folder) says so in a toast; the game
// goes on with the value in force.
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>

class ItemSelector;

class SettingsController : public engine::Component {
public:
    engine::Handle<ItemSelector> graphics;
    engine::Handle<ItemSelector> viewDistance;
    engine::Handle<ItemSelector> shadowsOnOff;
    engine::Handle<ItemSelector> shadowsDistance;
    engine::Handle<ItemSelector> soundLevel;
    // Desktop only (no such picker on a phone): whether the window fills the screen.
    engine::Handle<ItemSelector> fullScreen;

    // LoadSavedSettings, then GraphicsSet, ShadowsOnOff, ShadowsDistanceSet.
    void Start() override;
    // The window's mode can change under the panel (F11, the window manager): the full-screen picker
    // follows it whenever the panel shows.
    void OnEnable() override;
    void Update() override;
    void LoadSavedSettings();
    void GraphicsSet();
    void ViewDistanceSet();
    void ShadowsOnOff();
    void ShadowsDistanceSet();
    void SoundSet();
    // Switches the window to the full-screen picker's value (0 or 1), then stores and shows the mode the
    // window actually took.
    void FullScreenSet();

    // The resolution scale of a graphics profile 1 ... 5 (0 for any other value).
    static float ResolutionScale(int32_t profile);
    // The launch size times the profile's scale, truncated to whole pixels; false for other values.
    static bool TargetResolution(int32_t profile, int32_t& width, int32_t& height);
    // Sets the screen resolution to the launch size times the profile's scale; false for other values
    // and while the launch size is unknown. The window stays in the mode it is in.
    static bool ApplyResolution(int32_t profile);

private:
    // The picker's value and label := the window's real mode; quiet (no change event, nothing stored).
    void ShowWindowMode();
    bool started_ = false; // Start runs once even when the main menu calls it first
};
