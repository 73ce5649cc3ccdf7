// What the GPU is asked for in the real "Farming" scene, view by view: draw calls, shadow draw calls,
// triangles and instanced copies per frame, and the frame's cost, for the farm as it is drawn now
// (machines' static parts merged at load; crops and parts behind the barn and silos skipped; small
// and far shadow casters left out) against the same farm without any of that, loaded again in the
// same run. A phone's GPU takes a few hundred draw calls a frame: the aim is 250 in every view.
//
// The views: the yard where the player starts, in the small tractor (its outdoor camera), standing
// close behind the barn looking towards the yard and the field, and high over the first field.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_farm_draw [frames]   (GL: frame times include drawing)
//   bench_farm_draw --headless [frames]                              (null backend: counts, collection)
#include "app/Game.h"
#include "app/script/ScriptRunner.h"
#include "content/farm/FarmTerrain.h"
#include "content/vehicles/StaticParts.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/render/Culling.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;

struct View {
    const char* name;
    int game; // 1: the walking player's own camera where the game starts; 2: in the small
              // tractor, its outdoor camera; 0: a camera placed here
    Vector3 eye;
    float pitch, yaw;
};

const View kViews[] = {
    {"the yard", 1, {}, 0, 0},
    {"in a tractor", 2, {}, 0, 0},
    {"behind the barn", 0, {-40.0f, farming::kPlateauHeight + 1.7f, 10.0f}, 5, 90},
    {"over a field", 0, {20.0f, farming::kPlateauHeight + 30.0f, 0.0f}, 35, 90},
};
constexpr int kViewCount = static_cast<int>(sizeof(kViews) / sizeof(kViews[0]));

struct Figures {
    RenderStats stats;
    double frameMs = 0, collectMs = 0;
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool Play(app::Game& game, const char* script) {
    ScriptRunner runner;
    std::string error;
    if (!runner.LoadText(script, "bench", &error)) {
        std::fprintf(stderr, "bench_farm_draw: %s\n", error.c_str());
        return false;
    }
    while (runner.BeforeFrame(game.world, kDt))
        game.world.Tick(kDt);
    if (runner.failed()) std::fprintf(stderr, "bench_farm_draw: %s\n", runner.error().c_str());
    return !runner.failed();
}

Figures Measure(app::Game& game, int frames) {
    for (int i = 0; i < 10; ++i)
        game.world.Tick(kDt); // uploads and programs out of the way
    std::vector<double> frame, collect;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        game.world.Tick(kDt);
        frame.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        collect.push_back(game.render->lastFrameStats().collectMilliseconds);
    }
    Figures f;
    f.stats = game.render->stats();
    f.frameMs = Median(frame);
    f.collectMs = Median(collect);
    return f;
}

// One load of the farm with the given path; fills one figure a view.
bool Run(bool headless, bool optimised, int frames, Figures (&out)[kViewCount]) {
    farming::StaticPartsSettings::merge = optimised;
    CullingSettings::occlusion = optimised;
    CullingSettings::shadowCasterCulling = optimised;
    CullingSettings::batchIdentical = optimised;
    farming::FarmTerrainSettings::chunkCells = optimised ? 128 : 64;
    const std::string dataDir = "/tmp/bench_farm_draw-data";
    std::vector<const char*> argv = {"farm", "--scene", "Farming", "--data-dir", dataDir.c_str()};
    if (headless) argv.push_back("--headless");
    const app::Options options =
        app::ParseOptions(static_cast<int>(argv.size()), argv.data(), app::SceneNames(), app::kDefaultScene)
            .options;
    app::Game game;
    app::UseFolders(options);
    if (!app::OpenSystems(game, options) || !app::LoadFirstScene(options)) {
        std::fprintf(stderr, "bench_farm_draw: cannot open the farm\n");
        return false;
    }
    if (!game.render) {
        // Headless the game draws nothing; the null renderer collects and counts the same frames.
        game.render = RenderSystem::Create(RenderOptions{.headless = true});
        game.world.AddSystem(game.render.get());
    }
    QualitySettings::vSyncCount = 0;
    QualitySettings::targetFrameRate = 0;
    if (!Play(game, "frames 30\n")) return false;

    GameObject* eye = GameObject::Create("BenchCamera");
    auto* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->farClipPlane = 1000;
    camera->depth = 100;
    eye->SetActive(false);
    for (int v = 0; v < kViewCount; ++v) {
        const View& view = kViews[v];
        if (view.game) {
            eye->SetActive(false);
            if (view.game == 2 && !Play(game, "tap enterTractorButton\nwait 2\n")) return false;
        } else {
            // The game's own cameras stay on; the bench camera draws over them, so it alone is counted.
            eye->SetActive(true);
            eye->SetPositionAndRotation(view.eye, Quaternion::Euler(view.pitch, view.yaw, 0));
            for (Camera* c : std::vector<Camera*>(Camera::allCameras()))
                if (c != camera) c->SetEnabled(false);
        }
        out[v] = Measure(game, frames);
        for (Camera* c : std::vector<Camera*>(Camera::allCameras()))
            c->SetEnabled(true);
        if (view.game == 2 && !Play(game, "tap exitTractorButton\nwait 1\n")) return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv) {
    bool headless = false;
    int frames = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            headless = true;
        else
            frames = std::max(1, std::atoi(argv[i]));
    }
    app::RegisterScenes();
    // Both paths twice, in turn, keeping each view's quickest: other work on the machine comes and goes
    // while the farm loads and plays, and the figure wanted is what each path costs when left alone.
    Figures before[kViewCount], after[kViewCount];
    for (int round = 0; round < 2; ++round) {
        Figures b[kViewCount], a[kViewCount];
        if (!Run(headless, false, frames, b) || !Run(headless, true, frames, a)) return 1;
        for (int v = 0; v < kViewCount; ++v) {
            if (round == 0 || b[v].frameMs < before[v].frameMs) before[v] = b[v];
            if (round == 0 || a[v].frameMs < after[v].frameMs) after[v] = a[v];
        }
    }

    std::printf(
        "bench_farm_draw: the Farming scene%s, %d frames a view (their median, the quicker of two loads of"
        " each path); before = no merge, frustum culling only\n",
        headless ? " headless (null backend)" : " under a window (GL)", frames);
    std::printf("  %-16s %17s %17s %21s %13s %19s\n", "view", "draws before/now", "shadow before/now",
                "triangles before/now", "instances", "frame ms before/now");
    for (int v = 0; v < kViewCount; ++v) {
        const Figures& b = before[v];
        const Figures& a = after[v];
        std::printf("  %-16s %7d / %-7d %7d / %-7d %9lld / %-9lld %5d / %-5d %7.2f / %-7.2f  draws %.2fx, "
                    "frame %.2fx\n",
                    kViews[v].name, b.stats.drawCalls, a.stats.drawCalls, b.stats.shadowDrawCalls,
                    a.stats.shadowDrawCalls, static_cast<long long>(b.stats.triangles),
                    static_cast<long long>(a.stats.triangles), b.stats.instances, a.stats.instances,
                    b.frameMs, a.frameMs,
                    static_cast<double>(a.stats.drawCalls) / std::max(1, b.stats.drawCalls),
                    a.frameMs / std::max(1e-9, b.frameMs));
    }
    return 0;
}
