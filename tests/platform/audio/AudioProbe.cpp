// Child process for the OpenAL output checks (OpenAL Soft reads its driver choice once per process).
//   audio_probe backend          prints the backend the audio system chose
//   audio_probe sweep            plays a 440 Hz tone for 0.6 s at pitch 1, then 0.6 s at pitch 2
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

using namespace engine;

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    World world;
    auto system = AudioSystem::Create({false});
    SystemRegistration joined(world, *system);
    std::printf("backend=%s\n", system->backendName());
    if (std::strcmp(argv[1], "sweep") == 0) {
        const int rate = 44100;
        std::vector<float> tone(rate);
        for (int i = 0; i < rate; ++i) tone[size_t(i)] = 0.5f * std::sin(2.0 * M_PI * 440.0 * i / rate);
        auto source = GameObject::Create("engine")->AddComponent<AudioSource>();
        source->SetClip(AudioClip::FromFloat(tone, 1, rate, "tone"));
        source->SetLoop(true);
        source->Play();
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        for (;;) {
            auto now = std::chrono::steady_clock::now();
            double t = std::chrono::duration<double>(now - start).count();
            if (t > 1.2) break;
            source->SetPitch(t < 0.6 ? 1.0f : 2.0f);
            world.Tick(std::chrono::duration<float>(now - last).count());
            last = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        source->Stop();
        world.Tick(0.01f);
    }
    joined.Reset();
    system.reset();  // closes the device: the wave writer finishes its file
    return 0;
}
