#pragma once
// Runs the built `farm` binary for end-to-end tests and collects what it printed and how it ended.
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace farmtest {

struct FarmResult {
    int exitCode = -1;
    std::string output; // standard output and error together
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// args are passed through the shell as written (quote paths with Quote). prefix goes before the binary
// (environment assignments, xvfb-run).
inline FarmResult RunFarm(const std::string& args, const std::string& prefix = "") {
    std::string command = prefix + " " + Quote(FARM_BINARY) + " " + args + " 2>&1 < /dev/null";
    FarmResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        r.output.append(buffer.data(), n);
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    if (!in) return nullptr;
    std::stringstream ss;
    ss << in.rdbuf();
    return nlohmann::json::parse(ss.str(), nullptr, false);
}

// Horizontal distance between two dumped positions ([x, y, z]).
inline double Horizontal(const nlohmann::json& a, const nlohmann::json& b) {
    return std::hypot(a[0].get<double>() - b[0].get<double>(), a[2].get<double>() - b[2].get<double>());
}

// Straight-line distance between two dumped positions.
inline double Distance(const nlohmann::json& a, const nlohmann::json& b) {
    const double dx = a[0].get<double>() - b[0].get<double>(), dy = a[1].get<double>() - b[1].get<double>(),
                 dz = a[2].get<double>() - b[2].get<double>();
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The entry called `name` in a dumped list (vehicles, implements); null when there is none.
inline const nlohmann::json& Named(const nlohmann::json& list, const std::string& name) {
    for (const nlohmann::json& entry : list)
        if (entry["name"] == name) return entry;
    static const nlohmann::json none;
    return none;
}

// Signed difference of two headings in degrees, folded into -180 ... 180.
inline double HeadingChange(double from, double to) {
    return std::fmod(to - from + 540.0, 360.0) - 180.0;
}

// Script lines that get into the combine from the start: walking, the enter button, then the vehicle
// change button twice (the driving vehicles go small tractor, large tractor, combine, forage harvester,
// crawler).
inline constexpr const char* kIntoTheCombine = "frames 3\n"
                                               "tap enterTractorButton\n"
                                               "tap changeTractorButton\n"
                                               "frames 3\n"
                                               "tap changeTractorButton\n"
                                               "frames 3\n";

// Harvests a strip of field 2 heading north, stops, unhitches the header and stands the combine at
// (50, 64) with the tipping trailer alongside on its left, the box under where the pipe's end swings to.
inline const std::string kHarvestAndStandBesideTheTrailer = std::string(kIntoTheCombine) +
                                                            "place CombineHarvester 50 4 64 0\n"
                                                            "place GrainHeader 50 4 67.5 0\n"
                                                            "wait 0.6\n"
                                                            "tap attachButton\n"
                                                            "wait 1.5\n"
                                                            "tap workButton\n"
                                                            "wait 3\n"
                                                            "slider accelerateSlider 1\n"
                                                            "wait 12\n"
                                                            "slider accelerateSlider 0\n"
                                                            "wait 2\n"
                                                            "tap workButton\n"
                                                            "wait 2\n"
                                                            "tap attachButton\n"
                                                            "wait 1\n"
                                                            "place CombineHarvester 50 4 64 0\n"
                                                            "wait 1\n"
                                                            "place TippingTrailer 44.4 4 64.9 0\n"
                                                            "wait 2\n";

// A script played headless on the farm ("Farming"), with a fresh folder as the data folder and for the
// dumps: D(name) is the script line that dumps the state as `name`, Dump(name) reads it back.
class FarmScript : public ::testing::Test {
protected:
    FarmResult Play(const std::string& script, const std::string& file = "script.txt") {
        const std::string path = dir.Write(file, script);
        return RunFarm("--headless --scene Farming --data-dir " + Quote(dir.path().string()) + " --script " +
                       Quote(path));
    }
    // The same in English whatever the machine's language, for scripts whose toasts are read back by
    // their text.
    FarmResult PlayInEnglish(const std::string& script, const std::string& file = "script.txt") {
        const std::string path = dir.Write(file, script);
        return RunFarm("--headless --lang en --scene Farming --data-dir " + Quote(dir.path().string()) +
                       " --script " + Quote(path));
    }
    std::string D(const std::string& name) const { return "dump " + dir / (name + ".json") + "\n"; }
    nlohmann::json Dump(const std::string& name) const { return ReadJson(dir / (name + ".json")); }
    TempFolder dir;
};

} // namespace farmtest
