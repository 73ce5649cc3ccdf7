#pragma once
// The pause menu and the clock's speed, owned by the scene controller: pausing (the menu shows, time
// stands, the game falls silent, the map routine starts) and resuming, the time-speed slider, the map
// routine that keeps the player's icon over the player (or the driven vehicle) and blinks it in real
// time, saving, the main-menu and restart buttons and a finished mission. Its own state is the map
// routine; the panels are the scene controller's handles.
#include "platform/core/Routine.h"

#include <array>
#include <string_view>

class GameController;

// The time-speed slider's whole-number steps: label, and real seconds per game minute.
struct TimeSpeedStep {
    float value;
    std::string_view label;
    float timeMultiplier;
};

struct PauseSettings {
    std::array<TimeSpeedStep, 6> timeSpeedSteps{{{1, "x 1", 60.0f},
                                                 {2, "x 5", 12.0f},
                                                 {3, "x 15", 4.0f},
                                                 {4, "x 30", 2.0f},
                                                 {5, "x 60", 1.0f},
                                                 {6, "x 120", 0.5f}}};
    // Any other slider value: this multiplier, the label left as it is.
    float otherTimeMultiplier = 2.0f;
    float mapIconFadeSpeed = 2.0f; // alpha per unscaled second
    float mapIconMinAlpha = 0.2f;
};

class GamePause {
public:
    explicit GamePause(GameController& hub) : hub_(hub) {}

    PauseSettings settings;

    // Pausing shows the menu, stops time, silences the game and starts the map routine; resuming
    // undoes all four (the volume back to the player's sound level), except that time keeps standing
    // while a panel that holds it shows (BackKeyRouter::TimeHeld: a mission's dialogue).
    void PauseButton();
    void BackButton();
    // Sent to the background (true) the game pauses unless the store is open; coming back does nothing.
    void OnApplicationPause(bool pause);
    // The slider's value sets the clock's multiplier and the label by the steps.
    void TimeSpeedChanger();
    // The loading screen on the hub's object loads scene 0, then time runs again (the loading panel's
    // timer counts scaled time).
    void GotoHomePage();
    // Asks first (RestartConfirmation on the hub's object); nothing is lost until then.
    void RestartGame();
    // Its panel shows, the mission's dialogue hears of it, time stops.
    void MissionCompleted();
    // Writes the clock and the field's files and tells the player in a toast whether they were kept.
    // False when something could not be written.
    bool SaveGame();

    // The map routine, while the pause menu is open.
    bool MapUpdaterRunning() const { return mapUpdater_.IsRunning(); }

private:
    // Keeps the player icon on mapImage over the player (or the driven vehicle), turned to its heading
    // and blinking, in unscaled time so it runs while the game is paused. Never ends by itself.
    engine::Routine MapUpdater();

    GameController& hub_;
    engine::Routine mapUpdater_;
};
