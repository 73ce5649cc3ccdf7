// Drawing a full field: 200,000 instanced crop-like meshes (in field chunks, as the crop grid submits
// them) and 50 vehicles' worth of meshes, under a real window (run it under Xvfb). Prints the draw
// calls per frame, to show they do not grow with the number of crops, and the CPU time per frame
// spent collecting and submitting, as a ratio to an empty frame measured in the same run. With a software
// GL (llvmpipe) the submit time includes the driver's vertex work; "collect" is the engine's own part.
// Two more figures stress the backend's own bookkeeping: many small objects each with a material of its
// own (a material bind per draw), and a UI of many overlay quads.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_render [crops] [frames]
//   bench_render --headless [crops] [frames]      (null backend: collection cost only)
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Overlay2D.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Figures {
    double submitMs = 0, presentMs = 0, collectMs = 0;
    int drawCalls = 0, shadowDrawCalls = 0, instances = 0;
};

Figures Measure(World& world, RenderSystem& rs, int frames) {
    Figures f;
    for (int i = 0; i < 5; ++i) world.Tick(1.0f / 60.0f);   // uploads and shader compiles out of the way
    std::vector<double> submit, present, collect;
    for (int i = 0; i < frames; ++i) {
        world.Tick(1.0f / 60.0f);
        submit.push_back(rs.lastFrameStats().submitMilliseconds);
        present.push_back(rs.lastFrameStats().presentMilliseconds);
        collect.push_back(rs.lastFrameStats().collectMilliseconds);
    }
    // Medians: robust against the odd scheduler hiccup.
    std::sort(submit.begin(), submit.end());
    std::sort(present.begin(), present.end());
    std::sort(collect.begin(), collect.end());
    f.collectMs = collect[collect.size() / 2];
    f.submitMs = submit[submit.size() / 2];
    f.presentMs = present[present.size() / 2];
    f.drawCalls = rs.lastFrameStats().drawCalls;
    f.shadowDrawCalls = rs.lastFrameStats().shadowDrawCalls;
    f.instances = rs.lastFrameStats().instances;
    return f;
}

// A tractor-sized body made of boxes and wheels, combined into one mesh as content does per vehicle.
std::shared_ptr<Mesh> VehicleMesh() {
    auto m = std::make_shared<Mesh>("Vehicle");
    m->Append(*Meshes::Box({2.4f, 1.2f, 4.0f}), Matrix4x4::Translate({0, 1.2f, 0}));
    m->Append(*Meshes::Box({1.8f, 1.4f, 1.6f}), Matrix4x4::Translate({0, 2.5f, -0.6f}));
    const Quaternion axle = Quaternion::Euler(0, 0, 90);
    for (float x : {-1.3f, 1.3f})
        for (float z : {-1.4f, 1.4f}) {
            const float r = z < 0 ? 0.8f : 0.55f;
            m->Append(*Meshes::Cylinder(r, 0.5f, 20), Matrix4x4::TRS({x, r, z}, axle, Vector3::one()));
        }
    m->Append(*Meshes::Cylinder(0.08f, 1.2f, 8), Matrix4x4::Translate({0.7f, 2.8f, 1.2f}));
    return m;
}

void AddCrops(int count, int chunkSide) {
    // A square field, 0.5 m grid, in chunkSide x chunkSide chunks each drawn by one instanced renderer.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    auto mesh = Meshes::CrossQuads(0.4f, 0.8f);
    auto mat = Material::Create("Custom/InstancedCrop");
    mat->SetColor({0.4f, 0.65f, 0.2f, 1});
    mat->doubleSided = true;
    std::vector<InstancedRenderer*> chunks(size_t(chunkSide) * chunkSide, nullptr);
    const int cellsPerChunk = (side + chunkSide - 1) / chunkSide;
    for (int i = 0; i < count; ++i) {
        const int x = i % side, z = i / side;
        const int c = (z / cellsPerChunk) * chunkSide + x / cellsPerChunk;
        if (!chunks[c]) {
            chunks[c] = GameObject::Create("CropChunk")->AddComponent<InstancedRenderer>();
            chunks[c]->mesh = mesh;
            chunks[c]->material = mat;
        }
        chunks[c]->Add(Matrix4x4::Translate({x * 0.5f - side * 0.25f, 0, z * 0.5f + 5.0f}));
    }
}

void AddVehicles(int count) {
    auto mesh = VehicleMesh();
    for (int i = 0; i < count; ++i) {
        GameObject* v = GameObject::Create("Vehicle");
        v->SetPosition({(i % 10) * 8.0f - 36.0f, 0, 15.0f + (i / 10) * 9.0f});
        v->SetRotation(Quaternion::Euler(0, i * 37.0f, 0));
        v->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* r = v->AddComponent<MeshRenderer>();
        auto m = Material::Create("Custom/VehicleShader");
        m->SetColor({0.2f + 0.015f * i, 0.5f, 0.2f, 1});
        m->SetVector("RDT", {0.01f * i, 0, 0, 0});
        r->SetSharedMaterial(m);   // each vehicle its own material, as dirt makes them differ
    }
}

// Small boxes in a grid in front of the camera, each with a material of its own and a few properties.
void AddProps(int count) {
    auto mesh = Meshes::Box({0.6f, 0.6f, 0.6f});
    for (int i = 0; i < count; ++i) {
        GameObject* o = GameObject::Create("Prop");
        o->SetPosition({(i % 40) * 1.5f - 30.0f, 0.3f, 10.0f + (i / 40) * 1.5f});
        o->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto m = Material::Create("Standard");
        m->SetColor({0.3f + 0.001f * i, 0.4f, 0.5f, 1});
        m->SetFloat("_Glossiness", 0.2f);
        m->SetColor("_Emission", Color::black());
        m->SetVector("offsetUV", {0, 0, 0, 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->castShadows = false;
        r->SetSharedMaterial(m);
    }
}

// A UI's worth of plain and textured quads, submitted every frame as the UI system does.
class OverlayLoad : public WorldSystem {
public:
    explicit OverlayLoad(int quads) : quads_(quads), icon_(std::make_shared<Texture2D>(16, 16)) {}
    void FrameBegin(World&) override {
        for (int i = 0; i < quads_; ++i) {
            Quad2D q;
            q.x = float((i * 37) % 1200);
            q.y = float((i * 53) % 680);
            q.w = 24;
            q.h = 18;
            q.texture = (i / 8) % 2 ? icon_.get() : nullptr;   // runs of eight share a texture
            q.color = Color(0.2f, 0.6f, 0.9f, 0.8f);
            Overlay2D::Get().Submit(q);
        }
    }

private:
    int quads_;
    std::shared_ptr<Texture2D> icon_;
};

void Print(const char* what, const Figures& f, double baseline) {
    std::printf("%-30s draw calls %4d (scene %3d, shadow %3d)  instances %7d  submit %8.3f ms = %7.2f x empty"
                " (collect %6.3f ms)  present %7.3f ms\n",
                what, f.drawCalls, f.drawCalls - f.shadowDrawCalls, f.shadowDrawCalls, f.instances, f.submitMs,
                f.submitMs / std::max(baseline, 1e-6), f.collectMs, f.presentMs);
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    std::vector<int> nums;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
        else nums.push_back(std::atoi(argv[i]));
    }
    const int crops = nums.size() > 0 ? nums[0] : 200000;
    const int frames = nums.size() > 1 ? nums[1] : 60;

    RenderOptions o;
    o.headless = headless;
    o.vsync = false;
    auto rs = RenderSystem::Create(o);
    if (!rs) {
        std::fprintf(stderr, "no window (run under xvfb-run, or pass --headless)\n");
        return 1;
    }
    std::printf("render benchmark: %s, %dx%d, %d frames per figure, medians\n", headless ? "null backend" : "OpenGL ES",
                rs->width(), rs->height(), frames);

    // Each figure in a fresh world with the same camera and sun.
    auto run = [&](const char* label, int cropCount, int vehicleCount, double baseline, int props = 0,
                   int quads = 0) {
        World world;
        OverlayLoad overlay(quads);
        if (quads) world.AddSystem(&overlay);
        world.AddSystem(rs.get());
        GameObject* cam = GameObject::Create("Camera");
        cam->SetPosition({0, 25, -30});
        cam->LookAt({0, 0, 60});
        cam->AddComponent<Camera>()->farClipPlane = 500;
        GameObject* sun = GameObject::Create("Sun");
        sun->SetRotation(Quaternion::Euler(45, 30, 0));
        sun->AddComponent<Light>()->shadows = LightShadows::Hard;
        if (vehicleCount) AddVehicles(vehicleCount);
        if (cropCount) AddCrops(cropCount, 8);
        if (props) AddProps(props);
        const Figures f = Measure(world, *rs, frames);
        Print(label, f, baseline > 0 ? baseline : f.submitMs);
        world.RemoveSystem(rs.get());
        if (quads) world.RemoveSystem(&overlay);
        return f;
    };
    const Figures empty = run("empty frame (camera and sun)", 0, 0, 0);
    const Figures vehicles = run("50 vehicles", 0, 50, empty.submitMs);
    const Figures some = run((std::to_string(crops / 4) + " crops + 50 vehicles").c_str(), crops / 4, 50, empty.submitMs);
    const Figures all = run((std::to_string(crops) + " crops + 50 vehicles").c_str(), crops, 50, empty.submitMs);
    run("800 props, own materials", 0, 0, empty.submitMs, 800);
    run("3000 overlay quads", 0, 0, empty.submitMs, 0, 3000);
    std::printf("draw calls: %d with %d crops, %d with %d crops (crop chunks drawn: %d and %d)\n", some.drawCalls,
                crops / 4, all.drawCalls, crops, some.drawCalls - vehicles.drawCalls, all.drawCalls - vehicles.drawCalls);
    return 0;
}
