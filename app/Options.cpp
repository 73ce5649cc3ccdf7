/*
 * Turns the command line into a ParsedOptions that tells the caller to run, show help or refuse.
 * CLI11 writes flags and plain strings straight into the options, while the frame count, the step
 * and the window size are first taken as text. Validate then converts and bounds that text and
 * resolves the scene, stopping at the first problem. On a refusal the options may be only partly
 * filled in, so the action has to be looked at before them.
 */
#include "app/Options.h"

#include "app/script/ScriptRunner.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {

// "WxH" with both sides from 1 to kMaxWindowSide pixels.
bool ParseSize(const std::string& s, int& width, int& height) {
    // The first 'x' splits the text, so "1280x720" is read as four digits before it and three
    // after.
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    const char* end = s.data() + s.size();
    auto [wEnd, wErr] = std::from_chars(s.data(), s.data() + x, width);
    auto [hEnd, hErr] = std::from_chars(s.data() + x + 1, end, height);
    // Both numbers must use up their whole side: "1280x720x2" fails because the height stops at
    // the second 'x', and "x720" because the width has no digits. from_chars accepts a minus sign,
    // which the lower bounds catch. The outputs may already be overwritten when this returns
    // false.
    return wErr == std::errc() && hErr == std::errc() && wEnd == s.data() + x && hEnd == end && width >= 1 &&
           width <= kMaxWindowSide && height >= 1 && height <= kMaxWindowSide;
}

// from_chars takes no leading blank or plus sign and reports overflow as an error. The end test
// refuses trailing text such as "12a".
bool ParseWhole(const std::string& s, long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// A scene name, or an index written in digits; -1 when the list does not hold it.
int ResolveScene(const std::string& arg, const std::vector<std::string>& names) {
    long index = -1;
    // An argument of digits alone is always an index, so a scene named that way could not be
    // chosen by its name. The digit test rules out a minus sign, which leaves only the upper bound
    // to check; an index too big for a long fails in ParseWhole and gives -1 too.
    if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos)
        return ParseWhole(arg, index) && index < long(names.size()) ? int(index) : -1;
    // Names must match exactly, including case, and the first of two equal names wins.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == arg) return int(i);
    return -1;
}

std::string SceneList(const std::vector<std::string>& names) {
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i ? ", " : "") + std::to_string(i) + " " + names[i];
    return list;
}

// The checks that need more than CLI11 offers, each with a message short enough to read at a glance
// (CLI11's own range text spells out the largest double).
std::string Validate(Options& o, const std::string& frames, const std::string& dt, const std::string& size,
                     const std::vector<std::string>& sceneNames, const std::string& defaultScene) {
    // Empty text means the flag was not given and keeps the default of -1. A written -1 is
    // refused, so that value keeps its meaning of no limit given.
    if (!frames.empty() &&
        (!ParseWhole(frames, o.frames) || o.frames < 0 || o.frames > engine::ScriptRunner::kMaxFrames))
        return "--frames: needs a whole number from 0 to " +
               std::to_string(engine::ScriptRunner::kMaxFrames) + ", got '" + frames + "'";
    if (!dt.empty()) {
        char* end = nullptr;
        float v = std::strtof(dt.c_str(), &end);
        // Written so that NaN fails too.
        if (end == dt.c_str() || *end != '\0' || !(v >= kMinDt && v <= kMaxDt))
            return "--dt: needs seconds per frame from 0.0001 to 1, got '" + dt + "'";
        // Stored only once it has passed, so the default step stays in place otherwise.
        o.dt = v;
    }
    if (!size.empty() && !ParseSize(size, o.width, o.height))
        return "--size: expected WxH with sides from 1 to " + std::to_string(kMaxWindowSide) +
               ", for example 1280x720; got '" + size + "'";
    // The default goes through the same lookup as a written scene, so an unknown default is
    // refused as well. After an empty return, sceneIndex is a valid index into sceneNames.
    o.sceneIndex = ResolveScene(o.scene.empty() ? defaultScene : o.scene, sceneNames);
    if (o.sceneIndex < 0)
        return "unknown scene '" + (o.scene.empty() ? defaultScene : o.scene) +
               "'; the scenes are: " + SceneList(sceneNames);
    return {};
}

} // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv, const std::vector<std::string>& sceneNames,
                           const std::string& defaultScene) {
    ParsedOptions result;
    Options& o = result.options;
    // Kept as text so that Validate can tell a missing flag from a given one and quote the words
    // as they were typed.
    std::string frames, dt, size;
    CLI::App cli{"Farm Days: a farming game"};
    cli.add_flag("--headless", o.headless, "run without a window or sound device");
    cli.add_option("--data-dir", o.dataDir, "folder for saves and settings");
    cli.add_option("--resources", o.resources, "folder of the game's read-only data");
    cli.add_option("--scene", o.scene, "first scene, by name or index");
    // Another language makes the parse below throw, which ends as a refusal.
    cli.add_option("--lang", o.lang, "text language instead of the system's")
        ->check(CLI::IsMember({"en", "tr"}));
    cli.add_option("--script", o.script, "play this script (fixed time steps)");
    cli.add_option("--frames", frames, "stop after this many frames (0 to 10000000)");
    cli.add_option("--dt", dt, "seconds per frame in fixed steps (0.0001 to 1)");
    cli.add_option("--screenshot", o.screenshot, "save the last frame to this PNG at the end");
    cli.add_flag("--draw-on-screenshot", o.drawOnScreenshot,
                 "in a window, draw only the frames a screenshot keeps (fast scripted screenshots)");
    cli.add_option("--size", size, "window size, WxH (default 1280x720)");
    cli.add_flag("--null-render", o.nullRender,
                 "headless, still render every frame without a GPU (frame figures, the dump's stats)");
    // Help arrives as an exception too, and CallForHelp derives from ParseError. It has to be
    // caught first, or --help would be reported as a bad command line.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        result.action = ParsedOptions::Action::ShowHelp;
        result.text = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        result.action = ParsedOptions::Action::Refuse;
        result.text = std::string(e.what()) + " (see --help)";
        return result;
    }
    // Empty text leaves the action at its default, Run.
    result.text = Validate(o, frames, dt, size, sceneNames, defaultScene);
    if (!result.text.empty()) result.action = ParsedOptions::Action::Refuse;
    return result;
}

} // namespace app
