// owner: app helper (first version by the lead: the headless core demo)
#include "content/demo/core/CoreDemo.h"
#include "platform/core/Driver.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/World.h"

#include <CLI/CLI.hpp>

int main(int argc, char** argv) {
    CLI::App cli{"Farm: a farming game"};
    bool headless = false;
    int frames = 0;
    float dt = 1.0f / 60.0f;
    std::string dataDir;
    cli.add_flag("--headless", headless, "run without a window");
    cli.add_option("--frames", frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--dt", dt, "seconds per frame when stepping headless")->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", dataDir, "folder for saves and settings");
    CLI11_PARSE(cli, argc, argv);

    if (!dataDir.empty()) engine::ApplicationPaths::SetDataFolder(dataDir);
    engine::PreferenceStore::Open(engine::FileSystem::Combine(engine::ApplicationPaths::dataFolder(), "preferences.txt"));

    engine::World world;
    demo::BuildCoreDemo();
    engine::ManualDriver driver(world, dt);
    int limit = frames > 0 ? frames : 600;
    for (int i = 0; i < limit && !world.quitRequested(); ++i) driver.Step();
    engine::Log::Info(engine::Str("ran ", limit, " frames"));
    return 0;
}
