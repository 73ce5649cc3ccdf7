// Real OpenAL Soft output, without a sound card: its loopback device renders what the game plays frame
// by frame, and a driver list naming nothing usable shows the fall-back to silence (in a child process:
// OpenAL Soft reads its driver choice once per process).
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    while (fgets(buffer.data(), int(buffer.size()), pipe))
        run.output += buffer.data();
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Rising zero crossings per second of the first channel in [from, to) seconds.
double Frequency(const AudioClip& clip, double from, double to) {
    int ch = clip.channels();
    const auto& d = clip.data();
    size_t a = size_t(from * clip.frequency()),
           b = std::min(size_t(to * clip.frequency()), size_t(clip.samples()));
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

TEST(OpenALOutput, RenderedToneRisesWithPitch) {
    // The loopback device mixes exactly the samples of each game frame when asked, so what the game set
    // in a frame is what that frame's samples hold: no device clock, no pacing, nothing to keep up with.
    constexpr int kRate = 44100;
    constexpr int kPerFrame = kRate / 60;
    std::string error;
    LoopbackAudio out = CreateOpenALLoopbackBackend(kRate, &error);
    ASSERT_TRUE(out.backend) << error;
    World world;
    auto system = AudioSystem::CreateWithBackend(std::move(out.backend));
    SystemRegistration joined(world, *system);
    ASSERT_STREQ(system->backendName(), "openal");

    std::vector<float> tone(kRate); // one second of 440 Hz: a whole number of periods, so it loops cleanly
    for (int i = 0; i < kRate; ++i)
        tone[size_t(i)] = 0.5f * float(std::sin(2.0 * M_PI * 440.0 * i / kRate));
    auto* source = GameObject::Create("engine")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::FromFloat(tone, 1, kRate, "tone"));
    source->SetLoop(true);
    source->Play();

    // 36 frames (0.6 s) at pitch 1, then 36 at pitch 2.
    std::vector<float> mixed(size_t(72 * kPerFrame));
    for (int frame = 0; frame < 72; ++frame) {
        source->SetPitch(frame < 36 ? 1.0f : 2.0f);
        world.Tick(1.0f / 60.0f);
        out.render(mixed.data() + size_t(frame * kPerFrame), kPerFrame);
    }
    auto clip = AudioClip::FromFloat(mixed, 1, kRate, "mixed");
    // A few milliseconds off each end of a half: the resampler's start and the pitch step.
    EXPECT_NEAR(Frequency(*clip, 0.05, 0.55), 440.0, 4.0);
    EXPECT_NEAR(Frequency(*clip, 0.65, 1.15), 880.0, 8.0);
}

TEST(OpenALOutput, TheMasterVolumeIsWhatTheListenerHearsAndLeavingSilencesEverything) {
    constexpr int kRate = 44100;
    constexpr int kPerFrame = kRate / 60;
    std::string error;
    LoopbackAudio out = CreateOpenALLoopbackBackend(kRate, &error);
    ASSERT_TRUE(out.backend) << error;
    World world;
    auto system = AudioSystem::CreateWithBackend(std::move(out.backend));
    SystemRegistration joined(world, *system);

    std::vector<float> tone(kRate);
    for (int i = 0; i < kRate; ++i)
        tone[size_t(i)] = 0.5f * float(std::sin(2.0 * M_PI * 440.0 * i / kRate));
    auto clip = AudioClip::FromFloat(tone, 1, kRate, "tone");
    auto* source = GameObject::Create("engine")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    // Root mean square of what 12 frames (0.2 s) mix, after 2 frames to settle any change.
    auto loudness = [&]() {
        std::vector<float> mixed(size_t(12 * kPerFrame));
        for (int frame = 0; frame < 14; ++frame) {
            world.Tick(1.0f / 60.0f);
            std::vector<float> part(static_cast<size_t>(kPerFrame));
            out.render(part.data(), kPerFrame);
            if (frame >= 2) std::copy(part.begin(), part.end(), mixed.begin() + (frame - 2) * kPerFrame);
        }
        double sum = 0;
        for (float v : mixed)
            sum += double(v) * v;
        return std::sqrt(sum / double(mixed.size()));
    };
    AudioListener::SetVolume(1.0f);
    const double full = loudness();
    ASSERT_GT(full, 0.1);
    AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(loudness() / full, 0.5, 0.05);
    // A one-shot already sounding (another pitch, so the two add up whatever their phases) is held
    // with the rest while the application is away.
    // It is shorter than the time away: one that played on while away would be over on return.
    std::vector<float> chime(kRate / 5);
    for (int i = 0; i < kRate / 5; ++i)
        chime[size_t(i)] = 0.5f * float(std::sin(2.0 * M_PI * 660.0 * i / kRate));
    auto chimeClip = AudioClip::FromFloat(chime, 1, kRate, "chime"); // a clip that goes takes its sound along
    AudioSource::PlayClipAtPoint(chimeClip, Vector3(), 1.0f);
    world.NotifyApplicationPause(true);
    EXPECT_LT(loudness(), 1e-4);
    world.NotifyApplicationPause(false);
    EXPECT_GT(loudness() / full, 0.5) << "the loop and the one-shot sound again";
    AudioListener::SetVolume(1.0f);
}

} // namespace
