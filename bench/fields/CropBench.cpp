// Cost of the crop field at full scale, on one core: loading the farm's default crop map and a crop map
// with wheat in every one of the 1024 x 1024 cells, as the game does it (a compact record per plant in
// its chunk, drawn through the chunk batches), against two baselines measured in the same run: filling
// the same cells of a bare grid with a plain record each, and the same plants as crop objects (a scene
// object from the template per plant, with its instance record), as the grid once kept them. Then
// growth passes frame by frame: one that changes no plant's mesh (5 -> 6) and one that moves every plant
// to its next stage mesh (8 -> 9), each with its worst frame and its heap allocations, against the same
// growth step on crop objects.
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
#include "tests/support/CountingHeap.h"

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

// Every heap byte in use, the pools' blocks included (they come from malloc too).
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
    int64_t crops = 0, objects = 0;
    int batches = 0, chunks = 0;
    size_t plantBytes = 0;
};

void UseCropTemplates(TerrainCropExpansion* crops) {
    for (CropType k : {CropType::wheat, CropType::barley, CropType::maize, CropType::sugarBeet})
        crops->crop[static_cast<int>(k)] = farming::CropTemplate(k);
    crops->cropMaterial = farming::CropMaterial();
}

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
    UseCropTemplates(crops);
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
    load.objects = crops->cropObjectCount();
    load.batches = crops->chunks().batchCount();
    load.chunks = crops->chunks().chunksOpen();
    load.plantBytes = crops->chunks().PlantBytes();
    load.bytesPerCrop = load.crops ? static_cast<double>(heap1 - heap0) / load.crops : 0;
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
    *bytes = HeapInUse() - heap0;
    for (PlainCrop* p : grid)
        delete p;
    return Seconds(t0, t1);
}

// The crop objects baseline: n plants as scene objects from the wheat template at stage 5, each with
// its instance record in one batch, and a pointer per cell of an n-cell grid; then the growth step on
// them, GetComponent and UpdateCrop per plant, a frame's worth of rows (9 x 1024) at a time.
struct ObjectBaseline {
    double bytesPerCrop = 0, secondsPerCrop = 0, stepNs = 0, stepFrameMs = 0;
};
ObjectBaseline MeasureObjects(int n, int perFrame) {
    World world;
    world.SetActiveScene(world.CreateScene("Baseline", 9, true));
    GameObject* warm = Instantiate(*farming::CropTemplate(CropType::wheat));
    DestroyImmediate(warm);
    GameObject* batch = GameObject::Create("Batch");
    auto* renderer = batch->AddComponent<InstancedRenderer>();
    const size_t heap0 = HeapInUse();
    const auto t0 = Clock::now();
    std::vector<GameObject*> grid(static_cast<size_t>(n), nullptr);
    for (int i = 0; i < n; ++i) {
        GameObject* o =
            Instantiate(*farming::CropTemplate(CropType::wheat), {0.5f * (i % 1024), 0, 0.5f * (i / 1024)});
        o->GetComponent<CropController>()->SetCropState(5);
        GameObject* first = o->FirstChildObject();
        renderer->Add(first->position(), first->rotation(), first->lossyScale());
        grid[static_cast<size_t>(i)] = o;
    }
    world.Tick(1.0f / 60.0f);
    const auto t1 = Clock::now();
    ObjectBaseline b;
    b.bytesPerCrop = static_cast<double>(HeapInUse() - heap0) / n;
    b.secondsPerCrop = Seconds(t0, t1) / n;
    const int steps = std::min(n, perFrame);
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        const auto a = Clock::now();
        for (int i = 0; i < steps; ++i)
            if (auto* c = grid[static_cast<size_t>(i)]->GetComponent<CropController>()) c->UpdateCrop();
        best = std::min(best, Seconds(a, Clock::now()));
    }
    b.stepFrameMs = best * 1e3;
    b.stepNs = best / steps * 1e9;
    return b;
}

void Report(const char* name, const Load& load, int resolution, const ObjectBaseline& objects) {
    size_t bareBytes = 0;
    const double bare = BareFill(resolution, load.crops, &bareBytes);
    const double perBare = load.crops ? static_cast<double>(bareBytes) / load.crops : 0;
    std::printf("%s: %lld plants (%lld crop objects) in %d chunks, %d chunk batches\n", name,
                static_cast<long long>(load.crops), static_cast<long long>(load.objects), load.chunks,
                load.batches);
    std::printf(
        "  load %.3f s + first frame %.3f s = %.0f ns a crop; bare grid fill %.0f ns, crop objects %.0f "
        "ns; ratios %.1f and %.2f\n",
        load.seconds, load.firstFrame,
        (load.seconds + load.firstFrame) / std::max<int64_t>(1, load.crops) * 1e9,
        bare / std::max<int64_t>(1, load.crops) * 1e9, objects.secondsPerCrop * 1e9,
        (load.seconds + load.firstFrame) / std::max(bare, 1e-9),
        (load.seconds + load.firstFrame) / std::max<int64_t>(1, load.crops) / objects.secondsPerCrop);
    std::printf(
        "  memory %.0f bytes a crop, all of the heap it took (the grid's own records and instance lists "
        "%.0f); bare grid %.0f, crop objects %.0f; ratios %.2f and %.2f\n",
        load.bytesPerCrop, static_cast<double>(load.plantBytes) / std::max<int64_t>(1, load.crops), perBare,
        objects.bytesPerCrop, load.bytesPerCrop / std::max(perBare, 1.0),
        load.bytesPerCrop / std::max(objects.bytesPerCrop, 1.0));
    std::printf("  whole field: %.0f MB; as crop objects it would be %.0f MB\n",
                load.bytesPerCrop * load.crops / 1e6, objects.bytesPerCrop * load.crops / 1e6);
}

struct Pass {
    int frames = 0;
    double total = 0, worst = 0;
    uint64_t allocations = 0, startAllocations = 0;
    int64_t keptBytes = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int resolution = argc > 1 ? std::max(128, std::atoi(argv[1])) : 1024;
    Log::SetMinimumLevel(LogLevel::Warning);
    const std::string folder = "/tmp/bench-crops-" + std::to_string(::getpid());
    ApplicationPaths::SetDataFolder(folder);
    FileSystem::CreateDirectories(folder);
    const int perFrame = resolution / 128 + 1;
    std::printf("crop field %d x %d cells, one core\n", resolution, resolution);
    std::printf(
        "sizes: plant record %zu, instance record %zu bytes; a crop object is a GameObject %zu + its child, "
        "a CropController %zu, a MeshFilter %zu\n",
        sizeof(CropCell), sizeof(engine::InstanceRecord), sizeof(GameObject), sizeof(CropController),
        sizeof(MeshFilter));
    const ObjectBaseline objects = MeasureObjects(65536, perFrame * resolution);

    // 1. The farm's default crop map (from the resources: no saved map in the data folder).
    if (resolution == 1024) {
        World world;
        Report("default crop map", LoadField(world, resolution), resolution, objects);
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
    Report("full map (wheat in every cell)", full, resolution, objects);

    // 3. Frames without a pass, then growth passes.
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
    double idleWorst = 0;
    const double idle = frames(30, &idleWorst);
    GameObject* field = GameObject::Find("BaseTerrain");
    auto* crops = field->GetComponent<TerrainCropExpansion>();
    auto pass = [&] {
        Pass p;
        const int64_t live0 = countingheap::liveBytes.load();
        const uint64_t a0 = countingheap::allocations.load();
        crops->UpdateCrops(); // the first rows at once
        const uint64_t a1 = countingheap::allocations.load();
        p.startAllocations = a1 - a0;
        // Until the pass is through and every plant shows its new look.
        while ((crops->runningGrowthPasses() > 0 || crops->redrawsPending() > 0) && p.frames < 10000) {
            double worst = 0;
            p.total += frames(1, &worst);
            p.worst = std::max(p.worst, worst);
            ++p.frames;
        }
        p.allocations = countingheap::allocations.load() - a1;
        p.keptBytes = countingheap::liveBytes.load() - live0;
        return p;
    };
    const Pass still = pass(); // 5 -> 6: the look stays
    pass();
    pass();                     // up to 8
    const Pass moving = pass(); // 8 -> 9: every plant to the last stage mesh
    std::printf("frames without a pass: %.3f ms (worst %.3f ms); nothing is polled per crop\n", idle * 1e3,
                idleWorst * 1e3);
    auto printPass = [&](const char* name, const Pass& p) {
        std::printf("growth pass %s: %d frames (%d rows each, then at most %d redraws), %.3f ms a frame "
                    "(worst %.3f ms), %.0f ns a crop step; "
                    "%llu heap allocations in its frames (+%llu starting it), %+lld bytes kept\n",
                    name, p.frames, perFrame, TerrainCropExpansion::kRedrawsPerFrame,
                    p.total / std::max(1, p.frames) * 1e3, p.worst * 1e3,
                    p.total / std::max<int64_t>(1, full.crops) * 1e9,
                    static_cast<unsigned long long>(p.allocations),
                    static_cast<unsigned long long>(p.startAllocations), static_cast<long long>(p.keptBytes));
    };
    printPass("5 -> 6 (no mesh changes)", still);
    printPass("8 -> 9 (every plant changes mesh)", moving);
    // Fresh objects, warm in the cache and drawn by nothing: a floor for an object's step, not the old pass.
    std::printf(
        "crop objects baseline (65536 fresh ones, no batches to update): %.0f ns a growth step, %.3f ms "
        "for a frame's %d plants\n",
        objects.stepNs, objects.stepFrameMs, perFrame * resolution);
    std::printf("crop objects made by loading, growing and counting: %lld\n",
                static_cast<long long>(crops->cropObjectCount()));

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
        "ratios: full load / 3 s %.2f; full field memory / 200 MB aim %.2f; memory a crop / 160 B aim "
        "%.2f\n",
        (full.seconds + full.firstFrame) / 3.0, full.bytesPerCrop * full.crops / 200e6,
        full.bytesPerCrop / 160.0);
    std::printf(
        "ratios: worst pass frame / 0.3 ms aim %.2f (still) %.2f (moving); / 60 Hz frame %.3f and %.3f\n",
        still.worst / 0.3e-3, moving.worst / 0.3e-3, still.worst / budget, moving.worst / budget);
    if (render && onView > 0)
        std::printf("ratios: turned away / over the field, render collect %.2f, instances %.2f\n",
                    offView / onView, static_cast<double>(offInstances) / std::max(1, onInstances));
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
