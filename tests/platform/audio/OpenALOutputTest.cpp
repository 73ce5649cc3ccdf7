// Real OpenAL Soft output, without a sound card: its wave-writer driver records what the game plays,
// and a driver list naming nothing usable shows the fall-back to silence.
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;

namespace {

struct ProbeRun {
    int exitCode = -1;
    std::string output;
};

ProbeRun RunProbe(const std::string& env, const std::string& args) {
    std::string command = env + " " + AUDIO_PROBE + " " + args + " 2>&1";
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer;
    while (fgets(buffer.data(), int(buffer.size()), pipe)) run.output += buffer.data();
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::filesystem::path TempDir() {
    auto dir = std::filesystem::temp_directory_path() /
               ("farm-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    return dir;
}

// Rising zero crossings per second of the first channel in [from, to) seconds.
double Frequency(const AudioClip& clip, double from, double to) {
    int ch = clip.channels();
    const auto& d = clip.data();
    size_t a = size_t(from * clip.frequency()), b = std::min(size_t(to * clip.frequency()), size_t(clip.samples()));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        if (d[(i - 1) * size_t(ch)] < 0 && d[i * size_t(ch)] >= 0) ++crossings;
    return crossings / (double(b - a) / clip.frequency());
}

TEST(OpenALOutput, NoUsableDeviceFallsBackToSilenceAndSaysSo) {
    ProbeRun run = RunProbe("ALSOFT_DRIVERS=no-such-driver", "backend");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("backend=null"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("without sound"), std::string::npos) << run.output;
}

TEST(OpenALOutput, RecordedToneRisesWithPitch) {
    auto dir = TempDir();
    auto wav = dir / "out.wav";
    auto conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\nfrequency=44100\nchannels=mono\n[wave]\nfile=" << wav.string() << "\n";
    ProbeRun run = RunProbe("ALSOFT_DRIVERS=wave ALSOFT_CONF=" + conf.string(), "sweep");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("backend=openal"), std::string::npos) << run.output;
    std::string error;
    auto clip = AudioClip::LoadWav(wav.string(), &error);
    ASSERT_TRUE(clip) << error << "\n" << run.output;
    ASSERT_GT(clip->length(), 1.0f);
    // Skip the edges where the pitch changes or the device starts and stops.
    double low = Frequency(*clip, 0.15, 0.45);
    double high = Frequency(*clip, 0.8, 1.05);
    EXPECT_NEAR(low, 440.0, 25.0);
    EXPECT_NEAR(high, 880.0, 50.0);
    std::filesystem::remove_all(dir);
}

} // namespace
