// Cost of the crop field at full scale, on one core: loading the farm's default crop map and a crop map
// with wheat in every one of the 1024 x 1024 cells, as the game does it (a crop object from its template
// per cell, drawn through the chunk batches), against filling the same cells of a bare grid with a
// plain record each; then one growth pass, frame by frame.
//
//   bench_crops [resolution]      (default 1024; the default map needs 1024)
#include "content/crops/CropTemplates.h"
#include "game/fields/CropController.h"
#include "game/fields/TerrainCropExpansion.h"
#include "game/fields/TerrainCropExpansionMap.h"
#include "platform/core/FileSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"
#include "platform/terrain/Terrain.h"
#include "platform/terrain/TerrainData.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

size_t HeapInUse() {
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}
double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// What a bare grid would keep per plant.
struct PlainCrop {
    Vector3 position;
    Quaternion rotation;
    int32_t kind, stage;
};

struct Load {
    double seconds = 0, firstFrame = 0;
    double bytesPerCrop = 0;
    int64_t crops = 0;
    int batches = 0;
};

// A farm-sized terrain "BaseTerrain" in a live "Farming" scene, its crop grid woken (loading the map).
Load LoadField(World& world, int resolution) {
    Scene* scene = world.CreateScene("Farming", 3, true);
    world.SetActiveScene(scene);
    GameObject* field = GameObject::Create("BaseTerrain");
    field->SetActive(false);
    field->SetPosition({-256, 0, -256});
    auto data = std::make_shared<TerrainData>();
    data->SetHeightmapResolution(resolution + 1);
    data->SetSize({resolution * 0.5f, 60, resolution * 0.5f});
    data->SetAlphamapResolution(resolution);
    field->AddComponent<Terrain>()->SetTerrainData(data);
    auto* crops = field->AddComponent<TerrainCropExpansion>();
    for (CropType k : {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet})
        crops->crop[static_cast<int>(k)] = farming::CropTemplate(k);
    crops->cropMaterial = farming::CropMaterial();
    // The templates' meshes are built once, before the clock starts.
    GameObject* warm = Instantiate(*farming::CropTemplate(CropType::wheat));
    DestroyImmediate(warm);

    Load load;
    const size_t heap0 = HeapInUse();
    const auto t0 = Clock::now();
    field->SetActive(true); // wakes the grid: LoadCrops
    const auto t1 = Clock::now();
    world.Tick(1.0f / 60.0f); // the plants' first frame shows their stages
    const auto t2 = Clock::now();
    const size_t heap1 = HeapInUse();
    load.seconds = Seconds(t0, t1);
    load.firstFrame = Seconds(t1, t2);
    load.crops = crops->CropCounts().total;
    load.batches = crops->chunks().batchCount();
    const size_t grid = static_cast<size_t>(resolution) * resolution * sizeof(GameObject*);
    load.bytesPerCrop = load.crops ? static_cast<double>(heap1 - heap0 - grid) / load.crops : 0;
    return load;
}

// The bare grid: a pointer per cell, a plain record per plant.
double BareFill(int resolution, int64_t cells, size_t* bytes) {
    const size_t heap0 = HeapInUse();
    const auto t0 = Clock::now();
    std::vector<PlainCrop*> grid(static_cast<size_t>(resolution) * resolution, nullptr);
    int64_t filled = 0;
    for (int z = 0; z < resolution && filled < cells; ++z)
        for (int x = 0; x < resolution && filled < cells; ++x, ++filled)
            grid[static_cast<size_t>(z) * resolution + x] =
                new PlainCrop{{x * 0.5f, 0, z * 0.5f}, Quaternion::identity(), 1, 5};
    const auto t1 = Clock::now();
    *bytes = HeapInUse() - heap0 - grid.size() * sizeof(PlainCrop*);
    for (PlainCrop* p : grid)
        delete p;
    return Seconds(t0, t1);
}

void Report(const char* name, const Load& load, int resolution) {
    size_t bareBytes = 0;
    const double bare = BareFill(resolution, load.crops, &bareBytes);
    const double perBare = load.crops ? static_cast<double>(bareBytes) / load.crops : 0;
    std::printf("%s: %lld crop objects in %d chunk batches\n", name, static_cast<long long>(load.crops),
                load.batches);
    std::printf(
        "  load %.3f s + first frame %.3f s = %.0f ns a crop; bare grid fill %.0f ns a crop; ratio %.1f\n",
        load.seconds, load.firstFrame,
        (load.seconds + load.firstFrame) / std::max<int64_t>(1, load.crops) * 1e9,
        bare / std::max<int64_t>(1, load.crops) * 1e9,
        (load.seconds + load.firstFrame) / std::max(bare, 1e-9));
    std::printf("  memory %.0f bytes a crop object (with its child, components and instance record); bare "
                "%.0f; ratio %.1f\n",
                load.bytesPerCrop, perBare, load.bytesPerCrop / std::max(perBare, 1.0));
    std::printf("  whole field: %.0f MB above the grid's %.0f MB of cell pointers\n",
                load.bytesPerCrop * load.crops / 1e6, resolution * double(resolution) * sizeof(void*) / 1e6);
}

} // namespace

int main(int argc, char** argv) {
    const int resolution = argc > 1 ? std::max(128, std::atoi(argv[1])) : 1024;
    Log::SetMinimumLevel(LogLevel::Warning);
    const std::string folder = "/tmp/bench-crops-" + std::to_string(::getpid());
    ApplicationPaths::SetDataFolder(folder);
    FileSystem::CreateDirectories(folder);
    std::printf("crop field %d x %d cells, one core\n", resolution, resolution);
    std::printf("sizes: GameObject %zu, CropController %zu, MeshFilter %zu, instance record %zu bytes\n",
                sizeof(GameObject), sizeof(CropController), sizeof(MeshFilter), sizeof(engine::InstanceRecord));

    // 1. The farm's default crop map (from the resources: no saved map in the data folder).
    if (resolution == 1024) {
        World world;
        Report("default crop map", LoadField(world, resolution), resolution);
    }

    // 2. Every cell wheat at stage 5, as a saved crop map.
    {
        Texture2D image(resolution, resolution, TextureFormat::RGBA8, false);
        uint8_t* p = image.data32();
        for (int i = 0; i < resolution * resolution; ++i)
            cropmap::EncodePixel(CropType::wheat, 5, p + 4 * i);
        FileSystem::WriteBytes(FileSystem::Combine(folder, "FarmingBaseTerrain_Crops.png"),
                               image.EncodeToPNG());
    }
    World world;
    const Load full = LoadField(world, resolution);
    Report("full map (wheat in every cell)", full, resolution);

    // 3. Frames without a growth pass, then one growth pass.
    auto frames = [&](int n, double* worst) {
        double total = 0;
        *worst = 0;
        for (int i = 0; i < n; ++i) {
            const auto a = Clock::now();
            world.Tick(1.0f / 60.0f);
            const double s = Seconds(a, Clock::now());
            total += s;
            *worst = std::max(*worst, s);
        }
        return total / n;
    };
    double idleWorst = 0, passWorst = 0;
    const double idle = frames(30, &idleWorst);
    GameObject* field = GameObject::Find("BaseTerrain");
    auto* crops = field->GetComponent<TerrainCropExpansion>();
    crops->UpdateCrops();
    int passFrames = 0;
    double passTotal = 0;
    while (crops->runningGrowthPasses() > 0 && passFrames < 10000) {
        double worst = 0;
        passTotal += frames(1, &worst);
        passWorst = std::max(passWorst, worst);
        ++passFrames;
    }
    std::printf("frames without a pass: %.3f ms (worst %.3f ms); nothing is polled per crop\n", idle * 1e3,
                idleWorst * 1e3);
    std::printf("growth pass: %d frames of %d rows, %.2f ms a frame (worst %.2f ms), %.0f ns a crop step\n",
                passFrames, resolution / 128 + 1, passTotal / passFrames * 1e3, passWorst * 1e3,
                passTotal / std::max<int64_t>(1, full.crops) * 1e9);
    // 4. The renderer's own part of a frame (null backend: collecting, culling, sorting) with the
    //    camera over the field and turned away from it: culling goes by chunk, so crops out of view cost
    //    a bounds test per batch, not per plant.
    RenderOptions options;
    options.headless = true;
    options.vsync = false;
    auto render = RenderSystem::Create(options);
    double onView = 0, offView = 0;
    int onInstances = 0, offInstances = 0;
    if (render) {
        world.AddSystem(render.get());
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<Camera>()->farClipPlane = 500;
        auto measure = [&](Vector3 at, Vector3 lookAt, int* instances) {
            cam->SetPosition(at);
            cam->LookAt(lookAt);
            for (int i = 0; i < 3; ++i)
                world.Tick(1.0f / 60.0f); // bounds of changed batches once
            std::vector<double> ms;
            for (int i = 0; i < 15; ++i) {
                world.Tick(1.0f / 60.0f);
                ms.push_back(render->lastFrameStats().collectMilliseconds);
            }
            std::sort(ms.begin(), ms.end());
            *instances = render->lastFrameStats().instances;
            return ms[ms.size() / 2];
        };
        onView = measure({-250, 6, -250}, {-150, 0, -150}, &onInstances);
        offView = measure({-250, 6, -250}, {-350, 0, -350}, &offInstances);
        world.RemoveSystem(render.get());
        std::printf(
            "render collect (null backend): over the field %.3f ms, %d instances drawn; turned away %.3f ms, "
            "%d drawn; %d batches tested\n",
            onView, onInstances, offView, offInstances, crops->chunks().batchCount());
    }
    const double budget = 1.0 / 60.0;
    std::printf(
        "ratios: full load / 3 s %.2f; full field memory / 1 GB %.2f; pass frame / 60 Hz frame %.2f\n",
        (full.seconds + full.firstFrame) / 3.0, full.bytesPerCrop * full.crops / 1e9,
        passTotal / passFrames / budget);
    if (render && onView > 0)
        std::printf("ratios: turned away / over the field, render collect %.2f, instances %.2f\n",
                    offView / onView, static_cast<double>(offInstances) / std::max(1, onInstances));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
