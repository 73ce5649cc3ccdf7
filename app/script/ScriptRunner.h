#pragma once
// Runs a play script against the current world: one command a line, "#" starts a comment.
//   frames N | wait SECONDS | tap NAME | press NAME | release NAME | slider NAME VALUE
//   joystick X Y | key NAME | keydown NAME | keyup NAME | quit
// and whatever the app registers (dump, place, screenshot, ...). Commands run at frame boundaries:
// BeforeFrame is called once before every frame and runs commands until one needs frames to pass.
// UI commands go through the input queue and the event system exactly as a player's finger would,
// so a hidden or covered control cannot be tapped: that fails the script, naming the line.
// Timing: tap = down, up a frame later; slider = press on the handle, four frames of drag, release;
// press/release/keydown/keyup/joystick take a frame each; wait S = ceil(S / dt) whole frames of the dt
// given to BeforeFrame (the app's --dt), whatever the time scale. Names may be double-quoted.
// Numbers are checked when the script loads: frames from 0 to kMaxFrames, wait from 0 to kMaxWaitSeconds,
// key names the input system knows; a registered command can bring its own check.
#include "platform/core/World.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ScriptRunner {
public:
    // A script longer than this is not a play script.
    static constexpr size_t kMaxFileBytes = size_t(4) << 20;
    // About two days at 60 frames a second.
    static constexpr long kMaxFrames = 10'000'000;
    // A day of game time.
    static constexpr double kMaxWaitSeconds = 86400.0;

    ScriptRunner();
    ~ScriptRunner();

    // Parses the file; an unknown command or a wrong argument count -> false and "FILE:LINE: message".
    bool Load(const std::string& path, std::string* error);
    // The same from text; name is used in messages in place of the file name.
    bool LoadText(const std::string& text, const std::string& name, std::string* error);

    using Command = std::function<bool(const std::vector<std::string>& args, std::string* error)>;
    // The app adds dump, place, screenshot, ... ; args exclude the command word. Register before Load.
    // A registered name replaces a built-in one. The check, when given, runs on each use of the command
    // at load time (argument count, numbers), so a bad line stops the script before the game starts.
    void RegisterCommand(const std::string& name, Command c, Command check = {});

    // Called once before every frame; returns false when the script has finished (or failed: see failed()).
    bool BeforeFrame(World& world, float dt);
    bool failed() const;
    const std::string& error() const; // "script.txt:12: unknown object 'foo'"
    bool finished() const;
    // The script asked to quit (the built-in quit also calls World::RequestQuit).
    bool quitRequested() const;

    // Finger id the runner uses for taps and drags (kept away from the mouse's 0).
    static constexpr int kFingerId = 7;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
