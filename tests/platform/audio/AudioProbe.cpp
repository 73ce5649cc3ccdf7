// Child process for the OpenAL device checks (OpenAL Soft reads its driver choice once per process).
//   audio_probe backend          prints the backend the audio system chose
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"

#include <cstdio>
#include <cstring>

using namespace engine;

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "backend") != 0) return 2;
    World world;
    auto system = AudioSystem::Create({false});
    SystemRegistration joined(world, *system);
    std::printf("backend=%s\n", system->backendName());
    return 0;
}
